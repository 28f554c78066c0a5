/*
 * Runs a handler over the report and rethrows a HalvenotException, such as the one for a missing
 * "Source:" header, as a ReportParserException; coverage added before the failure is not rolled
 * back here.
 */
#include "reportparser/gcov/GcovReportParser.hpp"

#include "engine/core/core/HalvenotException.hpp"
#include "reportparser/ReportParserException.hpp"
#include "reportparser/gcov/GcovReportHandler.hpp"

namespace quorvane::reportparser::gcov {

void GcovReportParser::parseCoverageReport(std::string_view reportContent,
                                           halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    try {
        GcovReportHandler(retriever).handleReport(reportContent);
    } catch (const halvenot::engine::core::core::HalvenotException& error) {
        throw ReportParserException::fromCause(error);
    }
}

}  // namespace quorvane::reportparser::gcov
