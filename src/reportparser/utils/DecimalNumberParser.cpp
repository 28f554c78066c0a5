#include "reportparser/utils/DecimalNumberParser.hpp"

#include "lib/commons/error/Exceptions.hpp"

namespace quorvane::reportparser::utils {

namespace {

constexpr std::size_t MESSAGE_TEXT_LIMIT = 100;

template <class Integer>
Integer parseOrThrow(std::string_view text) {
    Integer value = 0;
    if (DecimalNumberParser::parse(text, value) != ENumberParseStatus::OK) {
        throw halvenot::lib::commons::error::NumberFormatException("For input string: " +
                                                                   DecimalNumberParser::quoteForMessage(text));
    }
    return value;
}

/** Whether the byte starts a UTF-8 sequence (cutting before it keeps the text valid). */
bool isSequenceStart(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
}

}  // namespace

std::int32_t DecimalNumberParser::parseInt32(std::string_view text) {
    return parseOrThrow<std::int32_t>(text);
}

std::int64_t DecimalNumberParser::parseInt64(std::string_view text) {
    return parseOrThrow<std::int64_t>(text);
}

std::string DecimalNumberParser::quoteForMessage(std::string_view text) {
    std::size_t cut = text.size();
    if (cut > MESSAGE_TEXT_LIMIT) {
        cut = MESSAGE_TEXT_LIMIT;
        while (cut > 0 && !isSequenceStart(text[cut])) {
            --cut;
        }
    }
    std::string quoted;
    quoted.reserve(cut + 5);
    quoted.push_back('"');
    quoted.append(text.substr(0, cut));
    if (cut < text.size()) {
        quoted.append("...");
    }
    quoted.push_back('"');
    return quoted;
}

}  // namespace quorvane::reportparser::utils
