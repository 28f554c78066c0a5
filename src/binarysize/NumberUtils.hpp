#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::binarysize {

/** Reading the numbers of map files and DWARF dumps; a number beyond its width is a NumberFormatException. */
class NumberUtils {
public:
    NumberUtils() = delete;

    /** A hexadecimal number with its "0x" prefix (digits of either case, leading zeros allowed), up to 64 bits. */
    static std::uint64_t parseHexadecimal(std::string_view text);

    /** A decimal number of ASCII digits (leading zeros allowed) up to `maximum`, read as DecimalNumberParser::parseDigits reads. */
    static std::uint64_t parseDecimal(std::string_view text, std::uint64_t maximum = UINT64_MAX);
};

}  // namespace quorvane::binarysize
