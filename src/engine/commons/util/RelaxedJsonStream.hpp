#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace halvenot::engine::commons::util {

/**
 * The bridge in front of the JSON library for the relaxed syntax it lacks: a character
 * stream (the library's input stream concept: Peek, Take, Tell) that reads relaxed JSON
 * from the inner stream and hands on strict JSON:
 *
 * - a string or member name in single quotes becomes one in double quotes (an inner
 *   double quote is escaped, an escaped single quote is unescaped);
 * - a member name without quotes (letters, digits, "_", "$" and non-ASCII characters,
 *   not starting with a digit) gets double quotes;
 * - a \u escape of a UTF-16 surrogate that is not part of a pair becomes \uFFFD, so
 *   every string read stays valid UTF-8.
 *
 * Comments and a trailing comma are left for the library, which accepts them by its own
 * options; everything else passes unchanged, so malformed input stays malformed and
 * the library reports it. Tell() answers offsets in the inner stream.
 */
template <class Inner>
class RelaxedJsonStream {
public:
    using Ch = char;

    explicit RelaxedJsonStream(Inner& inner) : inner_(inner) {}

    Ch Peek() {
        if (head_ == out_.size()) {
            refill();
        }
        return head_ == out_.size() ? '\0' : out_[head_];
    }

    Ch Take() {
        Ch c = Peek();
        if (head_ < out_.size()) {
            ++head_;
        }
        return c;
    }

    std::size_t Tell() const { return head_ < out_.size() ? offsets_[head_] : inner_.Tell(); }

    // The library's input stream concept also names the writing operations; never used.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    enum class EMode { NORMAL, DOUBLE_QUOTED, SINGLE_QUOTED, LINE_COMMENT, BLOCK_COMMENT, UNQUOTED_NAME };

    static bool isNameStart(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '$' || u >= 0x80;
    }
    static bool isNamePart(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }
    static int hexValue(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    void emit(char c, std::size_t offset) {
        out_.push_back(c);
        offsets_.push_back(offset);
    }
    void emit(const char* text, std::size_t offset) {
        for (; *text != '\0'; ++text) {
            emit(*text, offset);
        }
    }
    /** Takes one character of the inner stream and hands it on unchanged. */
    void pass() {
        std::size_t offset = inner_.Tell();
        emit(inner_.Take(), offset);
    }

    bool inObject() const { return !containers_.empty() && containers_.back() == '{'; }

    void refill() {
        out_.clear();
        offsets_.clear();
        head_ = 0;
        while (out_.empty() && inner_.Peek() != '\0') {
            step();
        }
    }

    /** Translates the next piece of input (one character, or one escape sequence). */
    void step() {
        char c = inner_.Peek();
        std::size_t offset = inner_.Tell();
        switch (mode_) {
            case EMode::NORMAL:
                stepNormal(c, offset);
                return;
            case EMode::DOUBLE_QUOTED:
            case EMode::SINGLE_QUOTED:
                stepQuoted(c, offset);
                return;
            case EMode::LINE_COMMENT:
                pass();
                if (c == '\n' || c == '\r') {
                    mode_ = EMode::NORMAL;
                }
                return;
            case EMode::BLOCK_COMMENT:
                pass();
                if (c == '*' && inner_.Peek() == '/') {
                    pass();
                    mode_ = EMode::NORMAL;
                }
                return;
            case EMode::UNQUOTED_NAME:
                if (isNamePart(c)) {
                    pass();
                } else {
                    emit('"', offset);
                    mode_ = EMode::NORMAL;
                    expectName_ = false;
                }
                return;
        }
    }

    void stepNormal(char c, std::size_t offset) {
        switch (c) {
            case '/':
                pass();
                if (inner_.Peek() == '/') {
                    pass();
                    mode_ = EMode::LINE_COMMENT;
                } else if (inner_.Peek() == '*') {
                    pass();
                    mode_ = EMode::BLOCK_COMMENT;
                }
                return;
            case '"':
                pass();
                mode_ = EMode::DOUBLE_QUOTED;
                return;
            case '\'':
                inner_.Take();
                emit('"', offset);
                mode_ = EMode::SINGLE_QUOTED;
                return;
            case '{':
            case '[':
                containers_.push_back(c);
                expectName_ = c == '{';
                pass();
                return;
            case '}':
            case ']':
                if (!containers_.empty()) {
                    containers_.pop_back();
                }
                expectName_ = false;
                pass();
                return;
            case ',':
                expectName_ = inObject();
                pass();
                return;
            case ':':
                expectName_ = false;
                pass();
                return;
            default:
                if (expectName_ && inObject() && isNameStart(c)) {
                    emit('"', offset);
                    pass();
                    mode_ = EMode::UNQUOTED_NAME;
                    return;
                }
                pass();
                return;
        }
    }

    void stepQuoted(char c, std::size_t offset) {
        bool single = mode_ == EMode::SINGLE_QUOTED;
        if (c == '\\') {
            inner_.Take();
            stepEscape(single, offset);
            return;
        }
        if (single && c == '\'') {
            inner_.Take();
            emit('"', offset);
            closeString();
            return;
        }
        if (single && c == '"') {
            inner_.Take();
            emit("\\\"", offset);
            return;
        }
        pass();
        if (!single && c == '"') {
            closeString();
        }
    }

    void closeString() {
        mode_ = EMode::NORMAL;
        expectName_ = false;
    }

    /** After a backslash inside a string. */
    void stepEscape(bool single, std::size_t offset) {
        char e = inner_.Peek();
        if (e == 'u') {
            inner_.Take();
            stepUnicodeEscape(single, offset);
        } else if (single && e == '\'') {
            inner_.Take();
            emit('\'', offset);
        } else {
            emit('\\', offset);
            if (e != '\0') {
                pass();
            }
        }
    }

    /** Reads up to four hex digits; answers the value, or -1 (the digits read are in `digits`). */
    int readHex4(std::string& digits) {
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = hexValue(inner_.Peek());
            if (digit < 0) {
                return -1;
            }
            digits.push_back(inner_.Take());
            value = value * 16 + digit;
        }
        return value;
    }

    /** After "\u": a surrogate that is not part of a pair becomes U+FFFD. */
    void stepUnicodeEscape(bool single, std::size_t offset) {
        std::string digits;
        int value = readHex4(digits);
        // A loop, not recursion: a long run of high surrogates must not deepen the stack.
        while (true) {
            if (value < 0 || value < 0xD800 || value > 0xDFFF) {
                emit("\\u", offset);
                emit(digits.c_str(), offset);
                return;
            }
            if (value >= 0xDC00) {
                emit("\\uFFFD", offset);
                return;
            }
            // A high surrogate: kept only when a low surrogate escape follows.
            std::size_t nextOffset = inner_.Tell();
            if (inner_.Peek() != '\\') {
                emit("\\uFFFD", offset);
                return;
            }
            inner_.Take();
            if (inner_.Peek() != 'u') {
                emit("\\uFFFD", offset);
                stepEscape(single, nextOffset);
                return;
            }
            inner_.Take();
            std::string lowDigits;
            int low = readHex4(lowDigits);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                emit("\\u", offset);
                emit(digits.c_str(), offset);
                emit("\\u", nextOffset);
                emit(lowDigits.c_str(), nextOffset);
                return;
            }
            emit("\\uFFFD", offset);
            // The second escape stands on its own.
            value = low;
            digits = std::move(lowDigits);
            offset = nextOffset;
        }
    }

    Inner& inner_;
    std::string out_;
    std::vector<std::size_t> offsets_;
    std::size_t head_ = 0;
    EMode mode_ = EMode::NORMAL;
    std::vector<char> containers_;
    bool expectName_ = false;
};

}  // namespace halvenot::engine::commons::util
