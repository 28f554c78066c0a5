#include "reportparser/gcov/GcovReportParser.hpp"

#include "reportparser/gcov/GcovReportHandler.hpp"

namespace quorvane::reportparser::gcov {

void GcovReportParser::parseCoverageReport(std::string_view reportContent,
                                           halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    GcovReportHandler(retriever).handleReport(reportContent);
}

}  // namespace quorvane::reportparser::gcov
