#include "formats/llvm/LlvmEntryScanner.hpp"

namespace quorvane::formats::llvm {

namespace {

using quorvane::json::JsonExtentScan;

/** Longer member names are none of the followed ones, and longer strings no type or version. */
constexpr std::size_t MAX_NAME_LENGTH = 64;

bool isJsonWhitespace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

LlvmEntryScanner::EStep LlvmEntryScanner::refuse() {
    state_ = EState::UNSUPPORTED;
    return EStep::UNSUPPORTED;
}

void LlvmEntryScanner::discard(std::size_t count) {
    position_ -= count;
    nameBegin_ = nameBegin_ >= count ? nameBegin_ - count : 0;
    entryBegin_ = entryBegin_ >= count ? entryBegin_ - count : 0;
    entryEnd_ = entryEnd_ >= count ? entryEnd_ - count : 0;
}

std::size_t LlvmEntryScanner::keepFrom() const {
    if (state_ == EState::IN_VALUE) {
        return entryBegin_;
    }
    return state_ == EState::NAME || state_ == EState::STRING ? nameBegin_ : position_;
}

LlvmEntryScanner::EStep LlvmEntryScanner::endName(std::string_view name) {
    state_ = EState::COLON;
    if (level_ == ELevel::DOCUMENT && name == "data") {
        part_ = EPart::DATA;
        return dataSeen_ ? refuse() : EStep::NEED_TEXT;
    }
    if (level_ == ELevel::DOCUMENT && (name == "type" || name == "version")) {
        part_ = name == "type" ? EPart::TYPE : EPart::VERSION;
        kept_ = name == "type" ? &type_ : &version_;
        return kept_->has ? refuse() : EStep::NEED_TEXT;
    }
    if (level_ == ELevel::DATA_ITEM && name == "files") {
        part_ = EPart::FILES;
        return filesSeen_ ? refuse() : EStep::NEED_TEXT;
    }
    part_ = EPart::UNUSED;
    return EStep::NEED_TEXT;
}

LlvmEntryScanner::EStep LlvmEntryScanner::startValue(char c) {
    switch (part_) {
        case EPart::DATA:
        case EPart::FILES:
            if (c != '[') {
                return refuse();
            }
            (part_ == EPart::DATA ? dataSeen_ : filesSeen_) = true;
            state_ = EState::ITEM_OR_END;
            return EStep::NEED_TEXT;
        case EPart::TYPE:
        case EPart::VERSION:
            if (c != '"') {
                return refuse();
            }
            nameBegin_ = position_;
            state_ = EState::STRING;
            return EStep::NEED_TEXT;
        case EPart::UNUSED:
            break;
    }
    if (c == '[') {
        // Split into its elements: the functions of a large export are a list as long as its files.
        state_ = EState::ITEM_OR_END;
        return EStep::NEED_TEXT;
    }
    if (c != '{') {
        return refuse();
    }
    entryBegin_ = position_ - 1;
    entryKind_ = UNUSED_VALUE;
    valueIsItem_ = false;
    extent_.begin(c);
    state_ = EState::IN_VALUE;
    return EStep::NEED_TEXT;
}

LlvmEntryScanner::EStep LlvmEntryScanner::startItem(char c) {
    if (part_ == EPart::DATA) {
        if (c != '{') {
            return refuse();
        }
        level_ = ELevel::DATA_ITEM;
        filesSeen_ = false;
        state_ = EState::MEMBER_OR_END;
        return EStep::NEED_TEXT;
    }
    if (c != '{' && (c != '[' || part_ == EPart::FILES)) {
        return refuse();
    }
    entryBegin_ = position_ - 1;
    entryKind_ = part_ == EPart::FILES ? FILE_ENTRY : UNUSED_VALUE;
    valueIsItem_ = true;
    extent_.begin(c);
    state_ = EState::IN_VALUE;
    return EStep::NEED_TEXT;
}

LlvmEntryScanner::EStep LlvmEntryScanner::endValue() {
    entryEnd_ = position_;
    state_ = valueIsItem_ ? EState::AFTER_ITEM : EState::AFTER_MEMBER;
    return EStep::ENTRY;
}

LlvmEntryScanner::EStep LlvmEntryScanner::endObject() {
    if (level_ == ELevel::DOCUMENT) {
        state_ = EState::FINISHED;
        finished_ = true;
        return EStep::DONE;
    }
    if (!filesSeen_) {
        return refuse();
    }
    // The data item was an element of the data list.
    level_ = ELevel::DOCUMENT;
    part_ = EPart::DATA;
    state_ = EState::AFTER_ITEM;
    return EStep::NEED_TEXT;
}

LlvmEntryScanner::EStep LlvmEntryScanner::next(std::string_view text) {
    while (position_ < text.size()) {
        switch (state_) {
            case EState::IN_VALUE:
                switch (extent_.scan(text, position_)) {
                    case JsonExtentScan::EResult::MORE:
                        continue;
                    case JsonExtentScan::EResult::ENDED:
                        return endValue();
                    case JsonExtentScan::EResult::UNSUPPORTED:
                        return refuse();
                }
                continue;
            case EState::NAME:
            case EState::STRING: {
                char c = text[position_];
                if (c == '"') {
                    std::string_view read = text.substr(nameBegin_, position_ - nameBegin_);
                    ++position_;
                    if (state_ == EState::STRING) {
                        kept_->text.assign(read);
                        kept_->has = true;
                        state_ = EState::AFTER_MEMBER;
                        continue;
                    }
                    if (endName(read) == EStep::UNSUPPORTED) {
                        return EStep::UNSUPPORTED;
                    }
                    continue;
                }
                if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || position_ - nameBegin_ >= MAX_NAME_LENGTH) {
                    return refuse();
                }
                ++position_;
                continue;
            }
            case EState::UNSUPPORTED:
                return EStep::UNSUPPORTED;
            case EState::FINISHED:
                return EStep::DONE;
            default:
                break;
        }
        char c = text[position_];
        if (isJsonWhitespace(c)) {
            ++position_;
            continue;
        }
        ++position_;
        EStep step = EStep::NEED_TEXT;
        switch (state_) {
            case EState::DOCUMENT:
                if (c != '{') {
                    return refuse();
                }
                state_ = EState::MEMBER_OR_END;
                break;
            case EState::MEMBER_OR_END:
            case EState::MEMBER:
                if (c == '}' && state_ == EState::MEMBER_OR_END) {
                    step = endObject();
                    break;
                }
                if (c != '"') {
                    return refuse();
                }
                nameBegin_ = position_;
                state_ = EState::NAME;
                break;
            case EState::COLON:
                if (c != ':') {
                    return refuse();
                }
                state_ = EState::VALUE;
                break;
            case EState::VALUE:
                step = startValue(c);
                break;
            case EState::ITEM_OR_END:
            case EState::ITEM:
                if (c == ']' && state_ == EState::ITEM_OR_END) {
                    state_ = EState::AFTER_MEMBER;
                    step = EStep::LIST_END;
                    break;
                }
                step = startItem(c);
                break;
            case EState::AFTER_ITEM:
                if (c == ',') {
                    state_ = EState::ITEM;
                } else if (c == ']') {
                    state_ = EState::AFTER_MEMBER;
                    step = EStep::LIST_END;
                } else {
                    return refuse();
                }
                break;
            case EState::AFTER_MEMBER:
                if (c == ',') {
                    state_ = EState::MEMBER;
                } else if (c == '}') {
                    step = endObject();
                } else {
                    return refuse();
                }
                break;
            default:
                return refuse();
        }
        if (step != EStep::NEED_TEXT) {
            return step;
        }
    }
    return state_ == EState::UNSUPPORTED ? EStep::UNSUPPORTED
           : state_ == EState::FINISHED  ? EStep::DONE
                                         : EStep::NEED_TEXT;
}

}  // namespace quorvane::formats::llvm
