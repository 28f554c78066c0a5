#include "reportparser/lcov/LcovReportParser.hpp"

#include "reportparser/lcov/LcovReportHandler.hpp"

namespace quorvane::reportparser::lcov {

void LcovReportParser::parseCoverageReport(std::string_view reportContent,
                                           halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    LcovReportHandler handler(retriever);
    handler.handleReport([&] { handler.handleText(reportContent); });
}

}  // namespace quorvane::reportparser::lcov
