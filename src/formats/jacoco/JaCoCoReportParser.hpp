#pragma once

#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::jacoco {

/**
 * Reads JaCoCo XML reports with a scanner over the raw text (no XML parser, no tree): every
 * line element of a source file gives one line state, from its instruction and branch
 * counters. The report is checked only at its ends: "<report" must stand near its start,
 * and it must end with the report's end tag, so a report cut short is refused instead of
 * giving the coverage of its first part; white space, comments and processing
 * instructions may follow the end tag. Each report gets a new scanner, so nothing
 * carries over from one report to the next.
 */
class JaCoCoReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;

    /** A large report is scanned piece by piece as it is decoded, so it is never held whole. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    class Parser;

    /** A ReportParserException quoting the report's start when "<report" is not among its first characters. */
    static void checkValidReport(std::string_view reportContent);
    /** A ReportParserException when the report does not end with its end tag (or as one self-closing report tag). */
    static void checkCompleteReport(std::string_view reportContent);
};

}  // namespace quorvane::formats::jacoco
