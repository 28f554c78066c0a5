#include "formats/compact/CompactEntryScanner.hpp"

namespace quorvane::formats::compact {

namespace {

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

CompactEntryScanner::EStep CompactEntryScanner::onToken(EToken token, std::string_view text) {
    switch (place_) {
        case EPlace::MEMBERS:
            if (token == EToken::OBJECT_END) {
                return finish();
            }
            if (token != EToken::NAME) {
                return refuse();
            }
            if (tokenText(text) == "coverage") {
                place_ = EPlace::COVERAGE_VALUE;
            } else if (tokenText(text) == "version") {
                place_ = EPlace::VERSION_VALUE;
            } else {
                return refuse();
            }
            return EStep::NEED_TEXT;
        case EPlace::COVERAGE_VALUE:
            if (token != EToken::ARRAY_START) {
                return refuse();
            }
            coverageSeen_ = true;
            place_ = EPlace::ENTRIES;
            return EStep::NEED_TEXT;
        case EPlace::VERSION_VALUE:
            if (token != EToken::SCALAR || (tokenText(text) != "null" && !isPlainInt(tokenText(text)))) {
                return refuse();
            }
            place_ = EPlace::MEMBERS;
            return EStep::NEED_TEXT;
        case EPlace::ENTRIES:
            if (token == EToken::OBJECT_START) {
                takeWhole();
                return EStep::NEED_TEXT;
            }
            if (token == EToken::WHOLE_VALUE) {
                return EStep::ENTRY;
            }
            if (token == EToken::ARRAY_END) {
                place_ = EPlace::MEMBERS;
                return EStep::LIST_END;
            }
            return refuse();
    }
    return refuse();
}

}  // namespace quorvane::formats::compact
