#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/xml/Attributes.hpp"
#include "foundation/xml/DefaultHandler.hpp"
#include "foundation/xml/InputSource.hpp"
#include "foundation/xml/XmlExceptions.hpp"

namespace quorvane::formats::common {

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
    static void parseReport(const quorvane::foundation::xml::InputSource& report,
                            quorvane::foundation::xml::DefaultHandler& handler);
    /** As parseReport(report, handler) for a report text at hand. */
    static void parseReport(std::string_view reportContent, quorvane::foundation::xml::DefaultHandler& handler) {
        parseReport(quorvane::foundation::xml::InputSource::ofView(reportContent), handler);
    }

    /** The start of a report as far as a message quotes it: a kilobyte at most. */
    using MessageForStart = std::function<std::string(std::string_view reportStart)>;

    /**
     * As parseReport(report, handler), with the message that `messageFor` makes from the
     * report's start as the message of the ReportParserException.
     */
    static void parseReport(const quorvane::foundation::xml::InputSource& report,
                            quorvane::foundation::xml::DefaultHandler& handler, const MessageForStart& messageFor);

    /**
     * The decoded text of a report file as a source of pieces, read as the parse goes (as
     * ReportFilePieces reads it), so that the file is never held whole.
     */
    static quorvane::foundation::xml::InputSource fileSource(const ReportFilePieces& report);

    /**
     * Runs XML steps of reading one report (parses and format checks) as parseReport does,
     * and also turns a parser that could not be set up and a document that could not be
     * written back into a ReportParserException made from that error.
     */
    template <class Steps>
    static void runXmlSteps(Steps&& steps) {
        namespace xml = quorvane::foundation::xml;
        translateReadFailures(
            [&] {
                try {
                    std::forward<Steps>(steps)();
                } catch (const xml::ParserConfigurationException& e) {
                    throw ReportParserException::fromCause(e);
                } catch (const xml::TransformerException& e) {
                    throw ReportParserException::fromCause(e);
                }
            },
            [](const quorvane::foundation::errors::Throwable& cause) { return ReportParserException::fromCause(cause); });
    }

    /**
     * The attribute of this qualified name as a signed 32-bit decimal integer; a missing
     * attribute, or a value that is not such a number, is a NumberFormatException.
     */
    static std::int32_t getIntAttribute(const quorvane::foundation::xml::Attributes& attributes,
                                        std::string_view qName);

    /** As getIntAttribute, for signed 64-bit values (execution counts). */
    static std::int64_t getLongAttribute(const quorvane::foundation::xml::Attributes& attributes,
                                         std::string_view qName);

private:
    /** Runs the step; an XML parse error or I/O error out of it is thrown as `wrap(error)`. */
    template <class Step, class Wrap>
    static void translateReadFailures(Step&& step, Wrap&& wrap) {
        try {
            std::forward<Step>(step)();
        } catch (const quorvane::foundation::xml::SAXException& e) {
            throw wrap(e);
        } catch (const quorvane::foundation::errors::IOException& e) {
            throw wrap(e);
        }
    }

    static std::string_view getNumberText(const quorvane::foundation::xml::Attributes& attributes,
                                          std::string_view qName);
};

}  // namespace quorvane::formats::common
