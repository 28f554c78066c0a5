#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/JsonExtentScan.hpp"

namespace quorvane::json {

/**
 * Follows the outline of a JSON document as its text arrives: the tokens of its outer
 * levels, where a reader that cuts the document into pieces must know where it stands,
 * while any container it names is passed over whole (JsonExtentScan), so that its text
 * can be read apart.
 *
 * The outline itself must be strict JSON without escapes: double-quoted names and strings
 * holding no backslash or control character, JSON whitespace, commas and colons where
 * they belong, nesting of at most MAX_DEPTH. At anything else the answer is UNSUPPORTED
 * (from then on, every call answers it), and the document has to be read as a whole.
 * Scalars are handed over as their text, unchecked. Nothing after the document's value is
 * read.
 */
class JsonOutlineScanner {
public:
    enum class EToken {
        /** The text so far is used up; call again with more. */
        NEED_TEXT,
        OBJECT_START,
        OBJECT_END,
        ARRAY_START,
        ARRAY_END,
        /** A member name: its text (without quotes) is the token. */
        NAME,
        /** A string value: its text (without quotes) is the token. */
        STRING,
        /** A number, true, false or null: its text is the token. */
        SCALAR,
        /** A container passed over whole (see takeWhole()): from its opening bracket to after its closing one. */
        WHOLE_VALUE,
        /** The document's value has ended. */
        DONE,
        UNSUPPORTED,
    };

    static constexpr int MAX_DEPTH = 64;

    /**
     * Scans on from where the last call stopped. `text` is the text given before, possibly
     * with more appended and with a prefix dropped, which discard() must have been told.
     */
    EToken next(std::string_view text);

    /** Right after OBJECT_START or ARRAY_START: the container is passed over, and answered as one WHOLE_VALUE. */
    void takeWhole();

    /** The caller dropped `count` bytes from the front of the text, none of them still needed (see keepFrom()). */
    void discard(std::size_t count);

    /** Where the last token begins and ends in the current text. */
    std::size_t tokenBegin() const { return tokenBegin_; }
    std::size_t tokenEnd() const { return tokenEnd_; }
    /** The start of the text still needed: the token being scanned, else the scan position. */
    std::size_t keepFrom() const;

private:
    enum class EState {
        VALUE,              // a value must follow
        VALUE_OR_END,       // after "[": a value or "]"
        NAME,               // after a comma in an object: a member name
        NAME_OR_END,        // after "{": a member name or "}"
        COLON,              // after a member name
        COMMA_OR_END,       // after a value in a container
        IN_NAME,
        IN_STRING,
        IN_SCALAR,
        IN_WHOLE,
        FINISHED,
        UNSUPPORTED,
    };

    EToken refuse();
    /** The innermost container ends. */
    EToken close();
    /** A value (scalar, string, container) ended. */
    void endValue();
    bool inArray() const { return (arrays_ & 1U) != 0; }

    EState state_ = EState::VALUE;
    std::size_t position_ = 0;
    std::size_t tokenBegin_ = 0;
    std::size_t tokenEnd_ = 0;
    int depth_ = 0;
    // One bit per open level telling an array from an object.
    std::uint64_t arrays_ = 0;
    JsonExtentScan extent_;
};

}  // namespace quorvane::json
