#pragma once

#include <filesystem>
#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::lcov {

/**
 * Reads LCOV tracefiles. A line that ran is fully covered, or partially covered when some
 * but not all of its branches were taken; a line that never ran is not covered. Every report
 * gets a fresh handler, so nothing carries over from one report to the next.
 */
class LcovReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;


    /** A large tracefile is read in pieces that end at line feeds, so it is never held whole. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::formats::lcov
