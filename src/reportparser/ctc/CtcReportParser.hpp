#pragma once

#include <string_view>

#include "reportparser/CoverageReportParserBase.hpp"

namespace quorvane::reportparser::ctc {

/**
 * Reads the XML report of the CTC++ coverage tool: per file and function, the probes of
 * its constructs in source order, each with its line, nesting depth and two counters.
 * Adds line coverage and statement and decision probes. Holds no state between reports.
 */
class CtcReportParser : public CoverageReportParserBase {
public:
    /** The report name the messages give. */
    static constexpr std::string_view REPORT_LOCATION = "<uploaded report>";

    void parseCoverageReport(std::string_view reportContent,
                             halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::reportparser::ctc
