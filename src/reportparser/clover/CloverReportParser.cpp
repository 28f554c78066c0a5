/*
 * Runs one Clover report through a handler that lives for this call and writes straight into the
 * caller's retriever, so there is no result to return.
 */
#include "reportparser/clover/CloverReportParser.hpp"

#include <string>

#include "lib/commons/string/StringUtils.hpp"
#include "reportparser/clover/CloverReportHandler.hpp"
#include "reportparser/utils/XmlReportUtils.hpp"

namespace quorvane::reportparser::clover {

namespace {

constexpr int QUOTED_START_LENGTH = 50;

}  // namespace

void CloverReportParser::parseCoverageReport(std::string_view reportContent,
                                             halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    // Built before parsing because parseReport takes the finished text as an argument. Only the
    // beginning of the content is quoted, which keeps the message short however large the report
    // is.
    std::string message = "Error parsing coverage report. Content starting with '" +
                          halvenot::lib::commons::string::StringUtils::truncateWithEllipsis(reportContent,
                                                                                            QUOTED_START_LENGTH) +
                          "'";
    CloverReportHandler handler(retriever);
    utils::XmlReportUtils::parseReport(reportContent, handler, message);
}

}  // namespace quorvane::reportparser::clover
