#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::foundation::text {

/**
 * Code-point level helpers over UTF-8 text. Every string inside the program is valid
 * UTF-8 (input is decoded once, see StringUtils::bytesToString); where a result is
 * defined in UTF-16 code units (lengths, indexes) these helpers give it; Utf16Order
 * gives the order.
 */
class UnicodeUtils {
public:
    UnicodeUtils() = delete;

    static constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

    /**
     * Decodes the code point starting at byte `index` and advances `index` past it.
     * A malformed sequence yields U+FFFD, advances over its maximal invalid prefix and
     * clears `*valid` when given.
     */
    static char32_t decode(std::string_view text, std::size_t& index, bool* valid = nullptr);

    /** Appends the UTF-8 form of a code point (surrogates and out-of-range values as U+FFFD). */
    static void appendUtf8(std::string& out, char32_t codePoint);

    /** The UTF-8 text of one code point. */
    static std::string toUtf8(char32_t codePoint);

    /** Replaces every malformed UTF-8 sequence by U+FFFD (one per maximal invalid subpart). */
    static std::string sanitizeUtf8(std::string_view bytes);

    /** Whether the bytes are valid UTF-8 already. */
    static bool isValidUtf8(std::string_view bytes);

    /** The number of leading bytes below 0x80 (plain ASCII). */
    static std::size_t asciiPrefixLength(std::string_view bytes);

    /**
     * The tool's white space: U+0009 to U+000D, U+001C to U+001F and the Unicode space,
     * line and paragraph separators except the no-break spaces U+00A0, U+2007, U+202F.
     */
    static bool isWhitespace(char32_t codePoint);

    /** The value 0-9 of a decimal digit of the basic plane (category Nd), else -1. */
    static int decimalDigitValue(char32_t codePoint);

    /** Number of UTF-16 code units of one code point (1 or 2). */
    static std::size_t utf16Units(char32_t codePoint) { return codePoint >= 0x10000 ? 2 : 1; }

    /** Length of the text in UTF-16 code units. */
    static std::size_t utf16Length(std::string_view text);
};

}  // namespace quorvane::foundation::text
