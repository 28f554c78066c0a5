#include "foundation/text/DecimalNumberParser.hpp"

#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::foundation::text {

namespace {

constexpr int MESSAGE_TEXT_LIMIT = 100;

template <class Integer>
Integer parseOrThrow(std::string_view text) {
    Integer value = 0;
    if (DecimalNumberParser::parse(text, value) != ENumberParseStatus::OK) {
        throw quorvane::foundation::errors::NumberFormatException("For input string: " +
                                                                   DecimalNumberParser::quoteForMessage(text));
    }
    return value;
}

}  // namespace

std::int32_t DecimalNumberParser::parseInt32(std::string_view text) {
    return parseOrThrow<std::int32_t>(text);
}

std::int64_t DecimalNumberParser::parseInt64(std::string_view text) {
    return parseOrThrow<std::int64_t>(text);
}

ENumberParseStatus DecimalNumberParser::parseDigits(std::string_view text, std::uint64_t maximum,
                                                   std::uint64_t& value) {
    if (text.empty()) {
        return ENumberParseStatus::NOT_A_NUMBER;
    }
    std::uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return ENumberParseStatus::NOT_A_NUMBER;
        }
        auto digit = static_cast<std::uint64_t>(c - '0');
        if (digit > maximum || result > (maximum - digit) / 10) {
            return ENumberParseStatus::OUT_OF_RANGE;
        }
        result = result * 10 + digit;
    }
    value = result;
    return ENumberParseStatus::OK;
}

std::string DecimalNumberParser::quoteForMessage(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(quorvane::foundation::text::StringUtils::truncateWithEllipsis(text, MESSAGE_TEXT_LIMIT));
    quoted.push_back('"');
    return quoted;
}

}  // namespace quorvane::foundation::text
