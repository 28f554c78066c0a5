#include "formats/common/XmlReportUtils.hpp"

#include <string>

#include "foundation/xml/XMLUtils.hpp"
#include "foundation/text/DecimalNumberParser.hpp"

namespace quorvane::formats::common {

using quorvane::foundation::text::DecimalNumberParser;

using quorvane::foundation::errors::NumberFormatException;
using quorvane::foundation::errors::Throwable;
using quorvane::foundation::xml::XMLUtils;

void XmlReportUtils::parseReport(std::string_view reportContent, quorvane::foundation::xml::DefaultHandler& handler) {
    translateReadFailures([&] { XMLUtils::parseSAX(reportContent, handler); },
                          [](const Throwable& cause) { return ReportParserException::fromCause(cause); });
}

void XmlReportUtils::parseReport(std::string_view reportContent, quorvane::foundation::xml::DefaultHandler& handler,
                                 const std::string& message) {
    translateReadFailures([&] { XMLUtils::parseSAX(reportContent, handler); },
                          [&](const Throwable& cause) { return ReportParserException(message, cause); });
}

std::string_view XmlReportUtils::getNumberText(const quorvane::foundation::xml::Attributes& attributes,
                                               std::string_view qName) {
    auto value = attributes.getValue(qName);
    if (!value) {
        throw NumberFormatException("Attribute '" + std::string(qName) + "' is missing");
    }
    return *value;
}

std::int32_t XmlReportUtils::getIntAttribute(const quorvane::foundation::xml::Attributes& attributes,
                                             std::string_view qName) {
    return DecimalNumberParser::parseInt32(getNumberText(attributes, qName));
}

std::int64_t XmlReportUtils::getLongAttribute(const quorvane::foundation::xml::Attributes& attributes,
                                              std::string_view qName) {
    return DecimalNumberParser::parseInt64(getNumberText(attributes, qName));
}

}  // namespace quorvane::formats::common
