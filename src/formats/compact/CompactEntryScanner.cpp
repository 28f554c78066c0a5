#include "formats/compact/CompactEntryScanner.hpp"

namespace quorvane::formats::compact {

namespace {

using EToken = quorvane::json::JsonOutlineScanner::EToken;

/** A plain int: an optional minus, no leading zero, at most nine digits, so it always fits. */
bool isPlainInt(std::string_view text) {
    constexpr std::size_t MAX_DIGITS = 9;
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > MAX_DIGITS || (text.size() > 1 && text.front() == '0')) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

CompactEntryScanner::EStep CompactEntryScanner::refuse() {
    place_ = EPlace::UNSUPPORTED;
    return EStep::UNSUPPORTED;
}

CompactEntryScanner::EStep CompactEntryScanner::next(std::string_view text) {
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
        switch (place_) {
            case EPlace::DOCUMENT:
                if (token != EToken::OBJECT_START) {
                    return refuse();
                }
                place_ = EPlace::MEMBERS;
                break;
            case EPlace::MEMBERS:
                if (token == EToken::OBJECT_END) {
                    place_ = EPlace::FINISHED;
                    return EStep::DONE;
                }
                if (token != EToken::NAME) {
                    return refuse();
                }
                {
                    std::string_view name = text.substr(outline_.tokenBegin(), outline_.tokenEnd() - outline_.tokenBegin());
                    if (name == "coverage") {
                        place_ = EPlace::COVERAGE_VALUE;
                    } else if (name == "version") {
                        place_ = EPlace::VERSION_VALUE;
                    } else {
                        return refuse();
                    }
                }
                break;
            case EPlace::COVERAGE_VALUE:
                if (token != EToken::ARRAY_START) {
                    return refuse();
                }
                coverageSeen_ = true;
                place_ = EPlace::ENTRIES;
                break;
            case EPlace::VERSION_VALUE:
                if (token != EToken::SCALAR) {
                    return refuse();
                }
                {
                    std::string_view value = text.substr(outline_.tokenBegin(), outline_.tokenEnd() - outline_.tokenBegin());
                    if (value != "null" && !isPlainInt(value)) {
                        return refuse();
                    }
                }
                place_ = EPlace::MEMBERS;
                break;
            case EPlace::ENTRIES:
                if (token == EToken::OBJECT_START) {
                    outline_.takeWhole();
                } else if (token == EToken::WHOLE_VALUE) {
                    return EStep::ENTRY;
                } else if (token == EToken::ARRAY_END) {
                    place_ = EPlace::MEMBERS;
                    return EStep::LIST_END;
                } else {
                    return refuse();
                }
                break;
            default:
                return refuse();
        }
    }
}

}  // namespace quorvane::formats::compact
