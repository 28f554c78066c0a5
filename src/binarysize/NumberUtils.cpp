#include "binarysize/NumberUtils.hpp"

#include <string>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/HexDigits.hpp"

namespace quorvane::binarysize {

namespace {

using quorvane::foundation::errors::NumberFormatException;
using quorvane::foundation::text::HexDigits;

[[noreturn]] void fail(std::string_view text, const char* why) {
    throw NumberFormatException("For input string: \"" + std::string(text) + "\" (" + why + ")");
}

}  // namespace

std::uint64_t NumberUtils::parseHexadecimal(std::string_view text) {
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        fail(text, "not a hexadecimal number");
    }
    std::string_view digits = text.substr(2);
    while (digits.size() > 1 && digits[0] == '0') {
        digits.remove_prefix(1);
    }
    if (digits.size() > 16) {
        fail(text, HexDigits::valueOf(digits[0]) < 0 ? "not a hexadecimal number" : "larger than 64 bits");
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        int digit = HexDigits::valueOf(c);
        if (digit < 0) {
            fail(text, "not a hexadecimal number");
        }
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::uint64_t NumberUtils::parseDecimal(std::string_view text, std::uint64_t maximum) {
    if (text.empty()) {
        fail(text, "not a decimal number");
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            fail(text, "not a decimal number");
        }
        auto digit = static_cast<std::uint64_t>(c - '0');
        if (digit > maximum || value > (maximum - digit) / 10) {
            fail(text, ("larger than " + std::to_string(maximum)).c_str());
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace quorvane::binarysize
