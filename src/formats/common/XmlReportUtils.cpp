#include "formats/common/XmlReportUtils.hpp"

#include <string>

#include "formats/common/ReportFilePieces.hpp"
#include "foundation/text/DecimalNumberParser.hpp"
#include "foundation/xml/XMLUtils.hpp"

namespace quorvane::formats::common {

using quorvane::foundation::text::DecimalNumberParser;

using quorvane::foundation::errors::NumberFormatException;
using quorvane::foundation::errors::Throwable;
using quorvane::foundation::xml::InputSource;
using quorvane::foundation::xml::XMLUtils;

namespace {

constexpr std::size_t KEPT_START_LENGTH = 1024;

}  // namespace

void XmlReportUtils::parseReport(const InputSource& report, quorvane::foundation::xml::DefaultHandler& handler) {
    translateReadFailures([&] { XMLUtils::parseSAX(report, handler); },
                          [](const Throwable& cause) { return ReportParserException::fromCause(cause); });
}

void XmlReportUtils::parseReport(const InputSource& report, quorvane::foundation::xml::DefaultHandler& handler,
                                 const MessageForStart& messageFor) {
    std::string start;
    bool started = false;
    // Only the start is kept of a report read in pieces: the message quotes no more.
    InputSource watched = InputSource::ofPieces([&](const InputSource::Feed& feed) {
        report.forEachPiece([&](std::string_view piece) {
            if (!started) {
                started = true;
                start.assign(piece.substr(0, report.isWhole() ? piece.size() : KEPT_START_LENGTH));
            }
            feed(piece);
        });
    });
    translateReadFailures([&] { XMLUtils::parseSAX(watched, handler); },
                          [&](const Throwable& cause) { return ReportParserException(messageFor(start), cause); });
}

InputSource XmlReportUtils::fileSource(const ReportFilePieces& report) {
    return InputSource::ofPieces([report](const InputSource::Feed& feed) { report.forEachFixedSizePiece(feed); });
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
