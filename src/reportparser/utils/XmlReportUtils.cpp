/*
 * Parses XML reports through SAX and reads numeric attributes from them. Both parse overloads run
 * the parser inside translateReadFailures and differ just in how the caught error is wrapped. Both
 * number getters fetch their text through getNumberText first, so a missing attribute and a
 * malformed number reach a handler as the same exception type.
 */
#include "reportparser/utils/XmlReportUtils.hpp"

#include <string>

#include "lib/commons/xml/XMLUtils.hpp"
#include "reportparser/utils/DecimalNumberParser.hpp"

namespace quorvane::reportparser::utils {

using halvenot::lib::commons::error::NumberFormatException;
using halvenot::lib::commons::error::Throwable;
using halvenot::lib::commons::xml::XMLUtils;

void XmlReportUtils::parseReport(std::string_view reportContent, halvenot::lib::commons::xml::DefaultHandler& handler) {
    translateReadFailures([&] { XMLUtils::parseSAX(reportContent, handler); },
                          [](const Throwable& cause) { return ReportParserException::fromCause(cause); });
}

void XmlReportUtils::parseReport(std::string_view reportContent, halvenot::lib::commons::xml::DefaultHandler& handler,
                                 const std::string& message) {
    // The wrapper holds the message by reference, which suffices because it is called before
    // translateReadFailures is left.
    translateReadFailures([&] { XMLUtils::parseSAX(reportContent, handler); },
                          [&](const Throwable& cause) { return ReportParserException(message, cause); });
}

std::string_view XmlReportUtils::getNumberText(const halvenot::lib::commons::xml::Attributes& attributes,
                                               std::string_view qName) {
    auto value = attributes.getValue(qName);
    // Only an absent attribute stops here; one that is present but empty goes on to the number
    // parser.
    if (!value) {
        throw NumberFormatException("Attribute '" + std::string(qName) + "' is missing");
    }
    return *value;
}

std::int32_t XmlReportUtils::getIntAttribute(const halvenot::lib::commons::xml::Attributes& attributes,
                                             std::string_view qName) {
    return DecimalNumberParser::parseInt32(getNumberText(attributes, qName));
}

std::int64_t XmlReportUtils::getLongAttribute(const halvenot::lib::commons::xml::Attributes& attributes,
                                              std::string_view qName) {
    return DecimalNumberParser::parseInt64(getNumberText(attributes, qName));
}

}  // namespace quorvane::reportparser::utils
