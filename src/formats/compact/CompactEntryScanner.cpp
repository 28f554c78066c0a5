#include "formats/compact/CompactEntryScanner.hpp"

#include "json/JsonExtentScan.hpp"

namespace quorvane::formats::compact {

namespace {

using quorvane::json::JsonExtentScan;

constexpr std::string_view COVERAGE = "coverage";
constexpr std::string_view VERSION = "version";
constexpr std::string_view NULL_LITERAL = "null";
/** A plain int: no leading zero, at most nine digits, so it always fits. */
constexpr std::size_t MAX_VERSION_DIGITS = 9;
/** Longer member names are none of the followed ones. */
constexpr std::size_t MAX_NAME_LENGTH = 16;

bool isJsonWhitespace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

CompactEntryScanner::EStep CompactEntryScanner::refuse() {
    state_ = EState::UNSUPPORTED;
    return EStep::UNSUPPORTED;
}

void CompactEntryScanner::discard(std::size_t count) {
    position_ -= count;
    nameBegin_ = nameBegin_ >= count ? nameBegin_ - count : 0;
    entryBegin_ = entryBegin_ >= count ? entryBegin_ - count : 0;
    entryEnd_ = entryEnd_ >= count ? entryEnd_ - count : 0;
}

void CompactEntryScanner::endName(std::string_view name) {
    if (name == COVERAGE) {
        atCoverage_ = true;
        state_ = EState::COLON;
    } else if (name == VERSION) {
        atCoverage_ = false;
        state_ = EState::COLON;
    } else {
        state_ = EState::UNSUPPORTED;
    }
}

CompactEntryScanner::EStep CompactEntryScanner::next(std::string_view text) {
    while (position_ < text.size()) {
        if (state_ == EState::IN_ENTRY) {
            switch (extent_.scan(text, position_)) {
                case JsonExtentScan::EResult::MORE:
                    continue;
                case JsonExtentScan::EResult::ENDED:
                    state_ = EState::AFTER_ENTRY;
                    entryEnd_ = position_;
                    return EStep::ENTRY;
                case JsonExtentScan::EResult::UNSUPPORTED:
                    return refuse();
            }
        }
        char c = text[position_];
        switch (state_) {
            case EState::NAME:
                if (c == '"') {
                    endName(text.substr(nameBegin_, position_ - nameBegin_));
                } else if (c == '\\' || position_ - nameBegin_ >= MAX_NAME_LENGTH) {
                    return refuse();
                }
                ++position_;
                continue;
            case EState::VERSION:
                if (nullMatched_ > 0) {
                    if (nullMatched_ == NULL_LITERAL.size()) {
                        state_ = EState::AFTER_MEMBER;
                        continue;
                    }
                    if (c != NULL_LITERAL[nullMatched_]) {
                        return refuse();
                    }
                    ++nullMatched_;
                } else if (isDigit(c) && !versionLeadingZero_) {
                    versionLeadingZero_ = versionDigits_ == 0 && c == '0';
                    if (++versionDigits_ > MAX_VERSION_DIGITS) {
                        return refuse();
                    }
                } else if (versionDigits_ > 0) {
                    state_ = EState::AFTER_MEMBER;
                    continue;
                } else {
                    return refuse();
                }
                ++position_;
                continue;
            case EState::UNSUPPORTED:
                return EStep::UNSUPPORTED;
            case EState::FINISHED:
                return EStep::DONE;
            default:
                break;
        }
        if (isJsonWhitespace(c)) {
            ++position_;
            continue;
        }
        ++position_;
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
                    state_ = EState::FINISHED;
                    return EStep::DONE;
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
                if (atCoverage_) {
                    if (c != '[') {
                        return refuse();
                    }
                    coverageSeen_ = true;
                    state_ = EState::ENTRY_OR_END;
                } else {
                    versionDigits_ = 0;
                    versionLeadingZero_ = false;
                    nullMatched_ = 0;
                    state_ = EState::VERSION;
                    if (c == NULL_LITERAL[0]) {
                        nullMatched_ = 1;
                    } else if (c != '-') {
                        --position_;  // the first digit is read as a digit
                    }
                }
                break;
            case EState::ENTRY_OR_END:
            case EState::ENTRY_START:
                if (c == ']' && state_ == EState::ENTRY_OR_END) {
                    state_ = EState::AFTER_MEMBER;
                    return EStep::LIST_END;
                }
                if (c != '{') {
                    return refuse();
                }
                entryBegin_ = position_ - 1;
                extent_.begin('{');
                state_ = EState::IN_ENTRY;
                break;
            case EState::AFTER_ENTRY:
                if (c == ',') {
                    state_ = EState::ENTRY_START;
                } else if (c == ']') {
                    state_ = EState::AFTER_MEMBER;
                    return EStep::LIST_END;
                } else {
                    return refuse();
                }
                break;
            case EState::AFTER_MEMBER:
                if (c == ',') {
                    state_ = EState::MEMBER;
                } else if (c == '}') {
                    state_ = EState::FINISHED;
                    return EStep::DONE;
                } else {
                    return refuse();
                }
                break;
            default:
                return refuse();
        }
    }
    return state_ == EState::UNSUPPORTED ? EStep::UNSUPPORTED
           : state_ == EState::FINISHED  ? EStep::DONE
                                         : EStep::NEED_TEXT;
}

}  // namespace quorvane::formats::compact
