#pragma once

#include <string_view>

#include "reportparser/CoverageReportParserBase.hpp"

namespace quorvane::reportparser::clover {

/**
 * Reads Clover XML coverage reports in one streaming pass; a fresh handler per report, so
 * nothing carries over from one report to the next.
 */
class CloverReportParser : public CoverageReportParserBase {
public:
    /** A report the XML parser cannot read is a ReportParserException quoting the report's start. */
    void parseCoverageReport(std::string_view reportContent,
                             halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::reportparser::clover
