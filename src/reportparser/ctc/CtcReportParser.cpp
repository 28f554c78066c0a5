/*
 * Runs the XML parse with a handler local to the call, so its probe stack and current file start
 * empty, and hands it the retriever to fill.
 */
#include "reportparser/ctc/CtcReportParser.hpp"

#include <string>

#include "reportparser/ctc/CtcReportHandler.hpp"
#include "reportparser/utils/XmlReportUtils.hpp"

namespace quorvane::reportparser::ctc {

void CtcReportParser::parseCoverageReport(std::string_view reportContent,
                                          halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    CtcReportHandler handler(retriever, std::string(REPORT_LOCATION));
    utils::XmlReportUtils::parseReport(reportContent, handler);
}

}  // namespace quorvane::reportparser::ctc
