#include "formats/common/ReportLineNumbers.hpp"

#include "formats/ReportParserException.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/DecimalNumberParser.hpp"

namespace quorvane::formats::common {

using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::ENumberParseStatus;

int ReportLineNumbers::parse(std::string_view text, std::string_view where) {
    std::int64_t line = 0;
    switch (DecimalNumberParser::parse(text, line)) {
        case ENumberParseStatus::OK:
            return checked(line, where);
        case ENumberParseStatus::OUT_OF_RANGE:
            throwOutOfRange(text, where);
        case ENumberParseStatus::NOT_A_NUMBER:
            break;
    }
    return DecimalNumberParser::parseInt32(text);  // throws the NumberFormatException of the text
}

int ReportLineNumbers::fromAttribute(const quorvane::foundation::xml::Attributes& attributes, std::string_view element,
                                     std::string_view attribute) {
    auto value = attributes.getValue(attribute);
    if (!value) {
        throw quorvane::foundation::errors::NumberFormatException("Attribute '" + std::string(attribute) +
                                                                  "' is missing");
    }
    return parse(*value, attributePlace(element, attribute));
}

std::string ReportLineNumbers::attributePlace(std::string_view element, std::string_view attribute) {
    return "in attribute '" + std::string(attribute) + "' of element '" + std::string(element) + "'";
}

bool ReportLineNumbers::isOutOfRange(std::string_view text) {
    std::int64_t line = 0;
    switch (DecimalNumberParser::parse(text, line)) {
        case ENumberParseStatus::OK:
            return line < 0 || line > LARGEST_LINE;
        case ENumberParseStatus::OUT_OF_RANGE:
            return true;
        case ENumberParseStatus::NOT_A_NUMBER:
            break;
    }
    return false;
}

void ReportLineNumbers::throwOutOfRange(std::string_view numberText, std::string_view where) {
    throw ReportParserException("The line number " + DecimalNumberParser::quoteForMessage(numberText) + " " +
                                std::string(where) + " is outside the line range 0 to 2147483647.");
}

}  // namespace quorvane::formats::common
