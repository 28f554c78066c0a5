#include "reportparser/utils/XmlReportUtils.hpp"

#include <string>

#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/xml/XMLUtils.hpp"
#include "lib/commons/xml/XmlExceptions.hpp"
#include "reportparser/ReportParserException.hpp"
#include "reportparser/utils/DecimalNumberParser.hpp"

namespace quorvane::reportparser::utils {

using halvenot::lib::commons::error::IOException;
using halvenot::lib::commons::error::NumberFormatException;
using halvenot::lib::commons::xml::SAXException;
using halvenot::lib::commons::xml::XMLUtils;

void XmlReportUtils::parseReport(std::string_view reportContent, halvenot::lib::commons::xml::DefaultHandler& handler) {
    try {
        XMLUtils::parseSAX(reportContent, handler);
    } catch (const SAXException& e) {
        throw ReportParserException::fromCause(e);
    } catch (const IOException& e) {
        throw ReportParserException::fromCause(e);
    }
}

std::int32_t XmlReportUtils::getIntAttribute(const halvenot::lib::commons::xml::Attributes& attributes,
                                             std::string_view qName) {
    auto value = attributes.getValue(qName);
    if (!value) {
        throw NumberFormatException("Attribute '" + std::string(qName) + "' is missing");
    }
    return DecimalNumberParser::parseInt32(*value);
}

}  // namespace quorvane::reportparser::utils
