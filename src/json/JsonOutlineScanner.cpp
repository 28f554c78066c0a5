#include "json/JsonOutlineScanner.hpp"

namespace quorvane::json {

namespace {

bool isJsonWhitespace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

/** What may end a scalar: the byte after it is none of its own. */
bool endsScalar(char c) {
    return c == ',' || c == '}' || c == ']' || isJsonWhitespace(c);
}

bool startsScalar(char c) {
    return c == '-' || (c >= '0' && c <= '9') || c == 't' || c == 'f' || c == 'n';
}

}  // namespace

JsonOutlineScanner::EToken JsonOutlineScanner::refuse() {
    state_ = EState::UNSUPPORTED;
    return EToken::UNSUPPORTED;
}

void JsonOutlineScanner::discard(std::size_t count) {
    position_ -= count;
    tokenBegin_ = tokenBegin_ >= count ? tokenBegin_ - count : 0;
    tokenEnd_ = tokenEnd_ >= count ? tokenEnd_ - count : 0;
}

std::size_t JsonOutlineScanner::keepFrom() const {
    switch (state_) {
        case EState::IN_NAME:
        case EState::IN_STRING:
        case EState::IN_SCALAR:
        case EState::IN_WHOLE:
            return tokenBegin_;
        default:
            return position_;
    }
}

void JsonOutlineScanner::takeWhole() {
    bool array = inArray();
    arrays_ >>= 1;
    --depth_;
    tokenBegin_ = position_ - 1;
    extent_.begin(array ? '[' : '{');
    state_ = EState::IN_WHOLE;
}

JsonOutlineScanner::EToken JsonOutlineScanner::close() {
    bool array = inArray();
    arrays_ >>= 1;
    --depth_;
    endValue();
    return array ? EToken::ARRAY_END : EToken::OBJECT_END;
}

void JsonOutlineScanner::endValue() {
    state_ = depth_ == 0 ? EState::FINISHED : EState::COMMA_OR_END;
}

JsonOutlineScanner::EToken JsonOutlineScanner::next(std::string_view text) {
    while (position_ < text.size()) {
        char c = text[position_];
        switch (state_) {
            case EState::IN_WHOLE:
                switch (extent_.scan(text, position_)) {
                    case JsonExtentScan::EResult::MORE:
                        continue;
                    case JsonExtentScan::EResult::ENDED:
                        tokenEnd_ = position_;
                        endValue();
                        return EToken::WHOLE_VALUE;
                    case JsonExtentScan::EResult::UNSUPPORTED:
                        return refuse();
                }
                continue;
            case EState::IN_NAME:
            case EState::IN_STRING:
                if (c == '"') {
                    tokenEnd_ = position_++;
                    if (state_ == EState::IN_NAME) {
                        state_ = EState::COLON;
                        return EToken::NAME;
                    }
                    endValue();
                    return EToken::STRING;
                }
                if (c == '\\' || static_cast<unsigned char>(c) < 0x20) {
                    return refuse();
                }
                ++position_;
                continue;
            case EState::IN_SCALAR:
                if (endsScalar(c)) {
                    tokenEnd_ = position_;
                    endValue();
                    return EToken::SCALAR;
                }
                if (c == '"' || c == '{' || c == '[' || c == '/' || c == ':') {
                    return refuse();
                }
                ++position_;
                continue;
            case EState::FINISHED:
                return EToken::DONE;
            case EState::UNSUPPORTED:
                return EToken::UNSUPPORTED;
            default:
                break;
        }
        if (isJsonWhitespace(c)) {
            ++position_;
            continue;
        }
        ++position_;
        switch (state_) {
            case EState::VALUE:
            case EState::VALUE_OR_END:
                if (c == ']' && state_ == EState::VALUE_OR_END) {
                    return close();
                }
                if (c == '{' || c == '[') {
                    if (depth_ == MAX_DEPTH) {
                        return refuse();
                    }
                    arrays_ = (arrays_ << 1) | (c == '[' ? 1U : 0U);
                    ++depth_;
                    state_ = c == '[' ? EState::VALUE_OR_END : EState::NAME_OR_END;
                    return c == '[' ? EToken::ARRAY_START : EToken::OBJECT_START;
                }
                if (c == '"') {
                    tokenBegin_ = position_;
                    state_ = EState::IN_STRING;
                    continue;
                }
                if (startsScalar(c)) {
                    tokenBegin_ = position_ - 1;
                    state_ = EState::IN_SCALAR;
                    continue;
                }
                return refuse();
            case EState::NAME:
            case EState::NAME_OR_END:
                if (c == '}' && state_ == EState::NAME_OR_END) {
                    return close();
                }
                if (c != '"') {
                    return refuse();
                }
                tokenBegin_ = position_;
                state_ = EState::IN_NAME;
                continue;
            case EState::COLON:
                if (c != ':') {
                    return refuse();
                }
                state_ = EState::VALUE;
                continue;
            case EState::COMMA_OR_END:
                if (c == ',') {
                    state_ = inArray() ? EState::VALUE : EState::NAME;
                    continue;
                }
                if (c == (inArray() ? ']' : '}')) {
                    return close();
                }
                return refuse();
            default:
                return refuse();
        }
    }
    return state_ == EState::UNSUPPORTED ? EToken::UNSUPPORTED
           : state_ == EState::FINISHED  ? EToken::DONE
                                         : EToken::NEED_TEXT;
}

}  // namespace quorvane::json
