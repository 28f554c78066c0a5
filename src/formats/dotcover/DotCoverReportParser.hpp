#pragma once

#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::dotcover {

/**
 * Reads dotCover detailed XML reports. A report that fits neither known layout of the
 * detailed report is logged as such and read all the same. A fresh handler per report,
 * so nothing carries over from one report to the next.
 */
class DotCoverReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    /** Whether the report is valid against one of the detailed report DTDs. */
    static bool matchesDetailedReportLayout(std::string_view reportContent);
};

}  // namespace quorvane::formats::dotcover
