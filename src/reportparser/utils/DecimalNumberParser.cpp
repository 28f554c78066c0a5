/*
 * Turns a failed parse into a NumberFormatException for callers that do not need to tell the
 * outcomes apart. Both public readers share one template and differ only in range: "2147483648"
 * throws for 32 bits and is read for 64.
 */
#include "reportparser/utils/DecimalNumberParser.hpp"

#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/string/StringUtils.hpp"

namespace quorvane::reportparser::utils {

namespace {

constexpr int MESSAGE_TEXT_LIMIT = 100;

template <class Integer>
Integer parseOrThrow(std::string_view text) {
    Integer value = 0;
    if (DecimalNumberParser::parse(text, value) != ENumberParseStatus::OK) {
        throw halvenot::lib::commons::error::NumberFormatException("For input string: " +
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

// The closing quote is added after the cut, so a shortened text is still quoted on both sides.
std::string DecimalNumberParser::quoteForMessage(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(halvenot::lib::commons::string::StringUtils::truncateWithEllipsis(text, MESSAGE_TEXT_LIMIT));
    quoted.push_back('"');
    return quoted;
}

}  // namespace quorvane::reportparser::utils
