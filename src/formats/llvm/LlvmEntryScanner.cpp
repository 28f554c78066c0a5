#include "formats/llvm/LlvmEntryScanner.hpp"

namespace quorvane::formats::llvm {

namespace {

using EToken = quorvane::json::JsonOutlineScanner::EToken;

}  // namespace

LlvmEntryScanner::EStep LlvmEntryScanner::refuse() {
    place_ = EPlace::UNSUPPORTED;
    return EStep::UNSUPPORTED;
}

LlvmEntryScanner::EStep LlvmEntryScanner::name(std::string_view text) {
    place_ = EPlace::VALUE;
    member_ = EMember::UNUSED;
    bool seen = false;
    if (!inDataItem_ && text == "data") {
        member_ = EMember::DATA;
        seen = dataSeen_;
    } else if (!inDataItem_ && text == "type") {
        member_ = EMember::TYPE;
        seen = type_.has;
    } else if (!inDataItem_ && text == "version") {
        member_ = EMember::VERSION;
        seen = version_.has;
    } else if (inDataItem_ && text == "files") {
        member_ = EMember::FILES;
        seen = filesSeen_;
    }
    // A member named twice: the whole read keeps the last one.
    return seen ? refuse() : EStep::NEED_TEXT;
}

LlvmEntryScanner::EStep LlvmEntryScanner::value(EToken token, std::string_view text) {
    switch (member_) {
        case EMember::DATA:
        case EMember::FILES:
            if (token != EToken::ARRAY_START) {
                return refuse();
            }
            (member_ == EMember::DATA ? dataSeen_ : filesSeen_) = true;
            place_ = member_ == EMember::DATA ? EPlace::DATA : EPlace::FILES;
            return EStep::NEED_TEXT;
        case EMember::TYPE:
        case EMember::VERSION: {
            if (token != EToken::STRING) {
                return refuse();
            }
            Kept& kept = member_ == EMember::TYPE ? type_ : version_;
            kept.text.assign(text.substr(outline_.tokenBegin(), outline_.tokenEnd() - outline_.tokenBegin()));
            kept.has = true;
            place_ = EPlace::MEMBERS;
            return EStep::NEED_TEXT;
        }
        case EMember::UNUSED:
            break;
    }
    switch (token) {
        case EToken::OBJECT_START:
            entryKind_ = UNUSED_VALUE;
            outline_.takeWhole();
            return EStep::NEED_TEXT;
        case EToken::WHOLE_VALUE:
            place_ = membersOf();
            return EStep::ENTRY;
        case EToken::ARRAY_START:
            // Split into its elements: the functions of a large export are a list as long as its files.
            place_ = EPlace::UNUSED_LIST;
            return EStep::NEED_TEXT;
        default:
            return refuse();
    }
}

LlvmEntryScanner::EStep LlvmEntryScanner::next(std::string_view text) {
    while (true) {
        if (place_ == EPlace::UNSUPPORTED) {
            return EStep::UNSUPPORTED;
        }
        if (place_ == EPlace::FINISHED) {
            return EStep::DONE;
        }
        EToken token = outline_.next(text);
        if (token == EToken::NEED_TEXT) {
            return EStep::NEED_TEXT;
        }
        EStep step = EStep::NEED_TEXT;
        switch (place_) {
            case EPlace::DOCUMENT:
                if (token != EToken::OBJECT_START) {
                    return refuse();
                }
                place_ = EPlace::MEMBERS;
                break;
            case EPlace::MEMBERS:
            case EPlace::DATA_MEMBERS:
                if (token == EToken::NAME) {
                    step = name(text.substr(outline_.tokenBegin(), outline_.tokenEnd() - outline_.tokenBegin()));
                } else if (token == EToken::OBJECT_END && !inDataItem_) {
                    place_ = EPlace::FINISHED;
                    return EStep::DONE;
                } else if (token == EToken::OBJECT_END && filesSeen_) {
                    inDataItem_ = false;
                    place_ = EPlace::DATA;
                } else {
                    return refuse();
                }
                break;
            case EPlace::VALUE:
                step = value(token, text);
                break;
            case EPlace::DATA:
                if (token == EToken::OBJECT_START) {
                    inDataItem_ = true;
                    filesSeen_ = false;
                    place_ = EPlace::DATA_MEMBERS;
                } else if (token == EToken::ARRAY_END) {
                    place_ = EPlace::MEMBERS;
                } else {
                    return refuse();
                }
                break;
            case EPlace::FILES:
            case EPlace::UNUSED_LIST:
                if (token == EToken::OBJECT_START || (token == EToken::ARRAY_START && place_ == EPlace::UNUSED_LIST)) {
                    entryKind_ = place_ == EPlace::FILES ? FILE_ENTRY : UNUSED_VALUE;
                    outline_.takeWhole();
                } else if (token == EToken::WHOLE_VALUE) {
                    return EStep::ENTRY;
                } else if (token == EToken::ARRAY_END) {
                    place_ = membersOf();
                    return EStep::LIST_END;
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
}

}  // namespace quorvane::formats::llvm
