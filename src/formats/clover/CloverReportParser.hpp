#pragma once

#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::clover {

/**
 * Reads Clover XML coverage reports in one streaming pass; a fresh handler per report, so
 * nothing carries over from one report to the next.
 */
class CloverReportParser : public CoverageReportParserBase {
public:
    /** A report the XML parser cannot read is a ReportParserException quoting the report's start. */
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::formats::clover
