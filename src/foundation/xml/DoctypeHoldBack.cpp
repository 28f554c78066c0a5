#include "foundation/xml/DoctypeHoldBack.hpp"

namespace quorvane::foundation::xml {

namespace {

/** 1 when the text at `at` begins with `word`, 0 when it does not, -1 when the text ends before that shows. */
int startsWithAt(std::string_view text, std::size_t at, std::string_view word) {
    std::string_view rest = text.substr(at);
    if (rest.size() < word.size()) {
        return word.starts_with(rest) ? -1 : 0;
    }
    return rest.starts_with(word) ? 1 : 0;
}

}  // namespace

std::string_view DoctypeHoldBack::take(std::string_view piece) {
    if (state_ == EState::PASSED) {
        return piece;
    }
    held_.append(piece);
    if (!scan() && held_.size() < HOLD_LIMIT) {
        return {};
    }
    state_ = EState::PASSED;
    return held_;
}

std::string_view DoctypeHoldBack::rest() {
    if (state_ == EState::PASSED) {
        return {};
    }
    state_ = EState::PASSED;
    return held_;
}

bool DoctypeHoldBack::scan() {
    const std::string_view text = held_;
    while (position_ < text.size()) {
        char character = text[position_];
        switch (state_) {
            case EState::PROLOG:
            case EState::DECLARATION: {
                bool inDeclaration = state_ == EState::DECLARATION;
                if (character == '<') {
                    int comment = startsWithAt(text, position_, "<!--");
                    int instruction = startsWithAt(text, position_, "<?");
                    int declaration = inDeclaration ? 0 : startsWithAt(text, position_, "<!DOCTYPE");
                    if (comment < 0 || instruction < 0 || declaration < 0) {
                        return false;  // which markup this is shows in the next piece
                    }
                    if (comment > 0 || instruction > 0) {
                        resume_ = state_;
                        state_ = comment > 0 ? EState::COMMENT : EState::INSTRUCTION;
                        position_ += comment > 0 ? 4 : 2;
                        continue;
                    }
                    if (declaration > 0) {
                        state_ = EState::DECLARATION;
                        position_ += 9;
                        continue;
                    }
                    if (!inDeclaration) {
                        return true;  // an element or other markup first: no declaration to wait for
                    }
                } else if (inDeclaration && (character == '"' || character == '\'')) {
                    resume_ = state_;
                    state_ = EState::QUOTED;
                    quote_ = character;
                } else if (inDeclaration && character == '[') {
                    ++subsetDepth_;
                } else if (inDeclaration && character == ']') {
                    --subsetDepth_;
                } else if (inDeclaration && character == '>' && subsetDepth_ <= 0) {
                    return true;  // the declaration is whole
                }
                break;
            }
            case EState::QUOTED:
                if (character == quote_) {
                    state_ = resume_;
                }
                break;
            case EState::COMMENT:
            case EState::INSTRUCTION: {
                std::string_view end = state_ == EState::COMMENT ? "-->" : "?>";
                int ends = startsWithAt(text, position_, end);
                if (ends < 0) {
                    return false;
                }
                if (ends > 0) {
                    state_ = resume_;
                    position_ += end.size();
                    continue;
                }
                break;
            }
            case EState::PASSED:
                return true;
        }
        ++position_;
    }
    return false;
}

}  // namespace quorvane::foundation::xml
