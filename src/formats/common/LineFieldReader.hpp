#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane::formats::common {

/**
 * Reads the fields of a report line of a fixed shape from left to right, in place of a
 * regular expression where the shape needs no backtracking: each step consumes what it
 * expects or answers false, so a chain of steps joined by && matches the whole shape.
 */
class LineFieldReader {
public:
    explicit LineFieldReader(std::string_view text) : text_(text) {}

    /** The longest run of characters from here that satisfy the predicate (maybe empty). */
    template <class Predicate>
    std::string_view takeWhile(Predicate&& accepts) {
        std::size_t start = position_;
        while (position_ < text_.size() && accepts(text_[position_])) {
            ++position_;
        }
        return text_.substr(start, position_ - start);
    }

    /** A run of at least `atLeast` ASCII digits (as `\d+`, or `\d*` for 0), handed out in `field`. */
    bool digits(std::string_view& field, std::size_t atLeast = 1) {
        field = takeWhile(isDigit);
        return field.size() >= atLeast;
    }

    /** A run of at least one ASCII digit that is not kept. */
    bool digits() {
        std::string_view ignored;
        return digits(ignored);
    }

    /** Exactly the given byte. */
    bool byte(char expected) {
        if (position_ < text_.size() && text_[position_] == expected) {
            ++position_;
            return true;
        }
        return false;
    }

    /** The given byte if it stands here; always true. */
    bool optionalByte(char expected) {
        byte(expected);
        return true;
    }

    /**
     * A run of at least `atLeast` characters of white space as the formats define `\s`
     * (blank, tab, LF, vertical tab, form feed, CR: LinePattern's TEXT classes).
     */
    bool whitespace(std::size_t atLeast = 0) { return takeWhile(isWhitespace).size() >= atLeast; }

    /** Exactly one character of that white space. */
    bool oneWhitespace() {
        if (position_ < text_.size() && isWhitespace(text_[position_])) {
            ++position_;
            return true;
        }
        return false;
    }

    /** Whether all of the text was read. */
    bool atEnd() const { return position_ == text_.size(); }

    /** The text not read yet. */
    std::string_view rest() const { return text_.substr(position_); }

    static constexpr bool isDigit(char character) { return character >= '0' && character <= '9'; }

    static constexpr bool isWhitespace(char character) {
        return character == ' ' || (character >= '\t' && character <= '\r');
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace quorvane::formats::common
