#include "formats/llvm/LlvmEntryScanner.hpp"

namespace quorvane::formats::llvm {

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
            kept.text.assign(tokenText(text));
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
            takeWhole();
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

LlvmEntryScanner::EStep LlvmEntryScanner::onToken(EToken token, std::string_view text) {
    switch (place_) {
        case EPlace::MEMBERS:
        case EPlace::DATA_MEMBERS:
            if (token == EToken::NAME) {
                return name(tokenText(text));
            }
            if (token == EToken::OBJECT_END && !inDataItem_) {
                return finish();
            }
            if (token == EToken::OBJECT_END && filesSeen_) {
                inDataItem_ = false;
                place_ = EPlace::DATA;
                return EStep::NEED_TEXT;
            }
            return refuse();
        case EPlace::VALUE:
            return value(token, text);
        case EPlace::DATA:
            if (token == EToken::OBJECT_START) {
                inDataItem_ = true;
                filesSeen_ = false;
                place_ = EPlace::DATA_MEMBERS;
                return EStep::NEED_TEXT;
            }
            if (token == EToken::ARRAY_END) {
                place_ = EPlace::MEMBERS;
                return EStep::NEED_TEXT;
            }
            return refuse();
        case EPlace::FILES:
        case EPlace::UNUSED_LIST:
            if (token == EToken::OBJECT_START || (token == EToken::ARRAY_START && place_ == EPlace::UNUSED_LIST)) {
                entryKind_ = place_ == EPlace::FILES ? FILE_ENTRY : UNUSED_VALUE;
                takeWhole();
                return EStep::NEED_TEXT;
            }
            if (token == EToken::WHOLE_VALUE) {
                return EStep::ENTRY;
            }
            if (token == EToken::ARRAY_END) {
                place_ = membersOf();
                return EStep::LIST_END;
            }
            return refuse();
    }
    return refuse();
}

}  // namespace quorvane::formats::llvm
