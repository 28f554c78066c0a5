#include "binarysize/NumberUtils.hpp"

#include <string>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/DecimalNumberParser.hpp"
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
    using quorvane::foundation::text::DecimalNumberParser;
    using quorvane::foundation::text::ENumberParseStatus;
    std::uint64_t value = 0;
    switch (DecimalNumberParser::parseDigits(text, maximum, value)) {
        case ENumberParseStatus::OK:
            return value;
        case ENumberParseStatus::NOT_A_NUMBER:
            fail(text, "not a decimal number");
        case ENumberParseStatus::OUT_OF_RANGE:
            break;
    }
    fail(text, ("larger than " + std::to_string(maximum)).c_str());
}

}  // namespace quorvane::binarysize
