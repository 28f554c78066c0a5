#include "formats/clover/CloverReportHandler.hpp"

#include <optional>
#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "formats/common/XmlReportUtils.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/logging/NamedLogger.hpp"

namespace quorvane::formats::clover {

using quorvane::model::ELineCoverage;
using quorvane::foundation::errors::NullReferenceException;
using quorvane::foundation::xml::Attributes;
using quorvane::formats::common::ReportLineNumbers;
using quorvane::formats::common::XmlReportUtils;

spdlog::logger& CloverReportHandler::logger() {
    return quorvane::foundation::logging::namedLogger<"quorvane.reportparser.clover.CloverReportHandler">();
}

void CloverReportHandler::startElement(std::string_view, std::string_view, std::string_view qName,
                                       const Attributes& attributes) {
    if (qName == "file") {
        parseFileElement(attributes);
    } else if (qName == "line") {
        parseLineElement(attributes);
    }
}

void CloverReportHandler::parseFileElement(const Attributes& attributes) {
    std::optional<std::string_view> path = attributes.getValue("path");
    if (!path) {
        path = attributes.getValue("name");
    }
    if (!path) {
        // Filing its lines under some made-up name would state coverage of no real file.
        throw ReportParserException("Found a file element without a path or name attribute in Clover report");
    }
    currentLineCoverage_ = &lineCoverageInfoRetriever_.getOrCreateLineCoverageInfo(std::string(*path));
}

void CloverReportHandler::parseLineElement(const Attributes& attributes) {
    int line = ReportLineNumbers::fromAttribute(attributes, "line", "num");
    std::optional<std::string_view> type = attributes.getValue("type");
    if (!type) {
        throw NullReferenceException("Found a line element without a type attribute in Clover report");
    }
    // istanbul writes every line that holds a branch as "cond" with the line's count; the
    // "cond" entries of OpenClover carry branch counts only and no line coverage.
    if (*type == "method" || *type == "stmt" || (*type == "cond" && attributes.getValue("count"))) {
        ELineCoverage coverage = parseCoverage(attributes);
        if (currentLineCoverage_ == nullptr) {
            throw NullReferenceException("Found a line element before any file element in Clover report");
        }
        currentLineCoverage_->addLineCoverage(line, coverage);
    } else if (*type != "cond") {
        logger().error("Found unknown line element type in Clover report: {}", *type);
    }
}

ELineCoverage CloverReportHandler::parseCoverage(const Attributes& attributes) {
    return XmlReportUtils::getLongAttribute(attributes, "count") >= 1 ? ELineCoverage::FULLY_COVERED
                                                                          : ELineCoverage::NOT_COVERED;
}

}  // namespace quorvane::formats::clover
