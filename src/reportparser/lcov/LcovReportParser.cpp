#include "reportparser/lcov/LcovReportParser.hpp"

#include "reportparser/lcov/LcovReportHandler.hpp"

namespace quorvane::reportparser::lcov {

void LcovReportParser::parseCoverageReport(std::string_view reportContent,
                                           halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    LcovReportHandler(retriever).handleReport(reportContent);
}

}  // namespace quorvane::reportparser::lcov
