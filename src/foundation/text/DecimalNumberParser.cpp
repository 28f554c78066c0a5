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

std::string DecimalNumberParser::quoteForMessage(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(quorvane::foundation::text::StringUtils::truncateWithEllipsis(text, MESSAGE_TEXT_LIMIT));
    quoted.push_back('"');
    return quoted;
}

}  // namespace quorvane::foundation::text
