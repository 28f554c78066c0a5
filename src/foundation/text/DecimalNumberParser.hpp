#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvane::foundation::text {

/** How reading a decimal integer ended. */
enum class ENumberParseStatus {
    /** The text is an integer of the target type. */
    OK,
    /** The text is not an optional sign followed by ASCII digits (empty text included). */
    NOT_A_NUMBER,
    /** The text is an integer, but outside the target type's range. */
    OUT_OF_RANGE,
};

/**
 * Reads decimal integers from report, map-file and DWARF fields without allocating. A field
 * is an optional "+" or "-" followed by at least one ASCII digit, nothing else (blanks
 * included), or for parseDigits the digits alone; the parsers give their own meaning to the
 * three outcomes. The scan functions read a number where it stands in a larger text.
 */
class DecimalNumberParser {
public:
    DecimalNumberParser() = delete;

    template <class Integer>
    static ENumberParseStatus parse(std::string_view text, Integer& value) {
        static_assert(std::is_integral_v<Integer> && std::is_signed_v<Integer>);
        const char* first = text.data();
        const char* last = first + text.size();
        if (first != last && *first == '+') {
            ++first;
            // from_chars takes "-" itself; "+-1" must not pass as a number.
            if (first != last && *first == '-') {
                return ENumberParseStatus::NOT_A_NUMBER;
            }
        }
        auto [end, error] = std::from_chars(first, last, value);
        if (end != last || error == std::errc::invalid_argument) {
            return ENumberParseStatus::NOT_A_NUMBER;
        }
        if (error == std::errc::result_out_of_range) {
            return ENumberParseStatus::OUT_OF_RANGE;
        }
        return ENumberParseStatus::OK;
    }

    /**
     * Reads a field of ASCII digits alone (no sign, leading zeros allowed) as a value of at
     * most `maximum`. NOT_A_NUMBER for an empty field or one with another character,
     * OUT_OF_RANGE for a larger value: whichever is met first, reading from the left.
     */
    static ENumberParseStatus parseDigits(std::string_view text, std::uint64_t maximum, std::uint64_t& value);

    /**
     * Reads a run of 1 to 18 ASCII digits at `position` (no sign) and moves past it. False,
     * with `position` unchanged, when no digit or more than 18 stand there; callers then
     * take the general path of parse(). Values of up to 18 digits cannot overflow 64 bits.
     */
    [[gnu::always_inline]] static bool scanShortUnsigned(const char*& position, const char* end, std::int64_t& value) {
        std::uint64_t digits = 0;
        int count = wordDigitRun(position, end, digits);
        if (count < 0) {
            return scanShortUnsignedByByte(position, end, value);
        }
        if (count == 0) {
            return false;
        }
        value = static_cast<std::int64_t>(eightDigitsValue(digits));
        position += count;
        return true;
    }

    /**
     * As scanShortUnsigned, but answers only whether the value is above zero, which is all
     * that a count decides; that needs no arithmetic on the digits.
     */
    [[gnu::always_inline]] static bool scanShortUnsignedIsPositive(const char*& position, const char* end,
                                                                   bool& positive) {
        std::uint64_t digits = 0;
        int count = wordDigitRun(position, end, digits);
        if (count < 0) {
            std::int64_t value = 0;
            if (!scanShortUnsignedByByte(position, end, value)) {
                return false;
            }
            positive = value > 0;
            return true;
        }
        if (count == 0) {
            return false;
        }
        positive = digits != 0;
        position += count;
        return true;
    }

    /**
     * As scanShortUnsigned, a digit at a time: the faster one where nearly every number has
     * one to three digits, as line numbers do, since the loop's exit is then well predicted.
     */
    static bool scanShortUnsignedByByte(const char*& position, const char* end, std::int64_t& value) {
        const char* cursor = position;
        std::int64_t result = 0;
        while (cursor != end && static_cast<unsigned char>(*cursor - '0') <= 9U) {
            if (cursor - position == MAX_SHORT_DIGITS) {
                return false;
            }
            result = result * 10 + (*cursor - '0');
            ++cursor;
        }
        if (cursor == position) {
            return false;
        }
        value = result;
        position = cursor;
        return true;
    }

    /** The integer of the text; anything else is a NumberFormatException naming the text. */
    static std::int32_t parseInt32(std::string_view text);
    /** As parseInt32, for 64-bit values. */
    static std::int64_t parseInt64(std::string_view text);

    /** The text quoted for a message, cut to a readable length. */
    static std::string quoteForMessage(std::string_view text);

private:
    static constexpr std::ptrdiff_t MAX_SHORT_DIGITS = 18;

    /**
     * The length of the digit run at `position` when it ends within the next eight bytes,
     * read from one 64-bit load with no branch per digit, so that the varying lengths of
     * report numbers cost no mispredictions; `digits` then holds the run's digit values,
     * the last digit in the highest byte and zero bytes before the first (leading zeros).
     * -1 when fewer than eight bytes remain or all eight are digits.
     */
    [[gnu::always_inline]] static int wordDigitRun(const char* position, const char* end, std::uint64_t& digits) {
        if constexpr (std::endian::native == std::endian::little) {
            if (end - position >= 8) {
                std::uint64_t word;
                std::memcpy(&word, position, sizeof(word));
                std::uint64_t values = word ^ 0x3030303030303030ULL;  // '0'..'9' become 0..9
                // The high bit of each byte that is not 0..9 (no carries cross bytes).
                std::uint64_t nonDigits =
                    (((values & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | values) & 0x8080808080808080ULL;
                if (nonDigits != 0) {
                    int count = std::countr_zero(nonDigits) / 8;
                    digits = count == 0 ? 0 : values << (8 * (8 - count));
                    return count;
                }
            }
        }
        return -1;
    }

    /**
     * The value of eight digit values 0..9 in the bytes of a little-endian word, the first
     * byte the most significant digit; leading zero bytes are leading zeros.
     */
    static std::uint64_t eightDigitsValue(std::uint64_t digits) {
        digits = (digits * 10) + (digits >> 8);
        digits = (((digits & 0x000000FF000000FFULL) * 0x000F424000000064ULL) +
                  (((digits >> 16) & 0x000000FF000000FFULL) * 0x0000271000000001ULL)) >>
                 32;
        return digits & 0xFFFFFFFFULL;
    }
};

}  // namespace quorvane::foundation::text
