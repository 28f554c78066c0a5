#pragma once

#include <cstdint>
#include <string_view>

#include "lib/commons/xml/Attributes.hpp"
#include "lib/commons/xml/DefaultHandler.hpp"

namespace quorvane::reportparser::utils {

/** Parsing and attribute reading shared by the parsers of XML reports. */
class XmlReportUtils {
public:
    XmlReportUtils() = delete;

    /**
     * Parses the report text (read as characters) with a fresh non-validating, offline parser
     * and the handler, which also answers entity requests and receives the errors. A text that
     * is not well-formed XML (the empty text included), any other fatal error of the parser (a
     * reference to an external entity the handler does not answer among them), a SAXException
     * of the handler and an I/O error end the parse as a ReportParserException made from that
     * error. Every other error of the handler reaches the caller unchanged; a parser that
     * cannot be set up is the XML layer's IllegalStateException.
     */
    static void parseReport(std::string_view reportContent, halvenot::lib::commons::xml::DefaultHandler& handler);

    /**
     * The attribute of this qualified name as a signed 32-bit decimal integer; a missing
     * attribute, or a value that is not such a number, is a NumberFormatException.
     */
    static std::int32_t getIntAttribute(const halvenot::lib::commons::xml::Attributes& attributes,
                                        std::string_view qName);
};

}  // namespace quorvane::reportparser::utils
