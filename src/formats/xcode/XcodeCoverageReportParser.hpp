#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/CoverageReportParserBase.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::formats::xcode {

/**
 * Reads the per-file line coverage text of Xcode's coverage tool: a file header line, then
 * one "line: count" line per source line; a count line ending in "[" opens a composite
 * statement whose sub-range lines "(column, length, count)" follow until a "]" line. A
 * composite line that ran is partially covered when one of its sub-ranges never ran.
 *
 * The reading state lives in the parser object and carries over from one report to the
 * next: a report may continue the last file, or the open composite statement, of the
 * report before. Count lines before any file header are ignored, having no path.
 * Malformed lines are logged and skipped; the content never makes the parse fail.
 */
class XcodeCoverageReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;

    /** A large report is read in pieces that end at line feeds, so it is never held whole. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    void startReport();
    void processReportLines(std::string_view text, quorvane::model::CoverageInfoRetriever& retriever);
    using ELineCoverage = quorvane::model::ELineCoverage;
    using CoverageInfoRetriever = quorvane::model::CoverageInfoRetriever;

    void processReportLine(std::string_view line, CoverageInfoRetriever& retriever);
    void processExecutionCountLine(std::string_view line, std::string_view lineNumberText,
                                   std::string_view countText, CoverageInfoRetriever& retriever);
    void processSubRangeLine(std::string_view line);
    void processSubRangesEndLine(CoverageInfoRetriever& retriever);
    void processFileHeader(std::string_view line, CoverageInfoRetriever& retriever);
    void possiblyLogAndResetIgnoredCompositeStatementsForFile();
    void recordLine(int line, ELineCoverage coverage, CoverageInfoRetriever& retriever);
    bool isInCompositeStatement() const { return compositeStatementLine_ != -1; }

    /** The line number, -1 for an empty field; one outside the line range is a ReportParserException. */
    int parseLineNumber(std::string_view text) const;
    static std::int64_t parseExecutionCount(std::string_view text);
    static ELineCoverage getLineCoverage(std::int64_t count);

    std::optional<std::string> currentFile_;
    int compositeStatementLine_ = -1;
    std::optional<ELineCoverage> coverageForCompositeStatement_;
    std::int64_t ignoredCompositeStatementsLineCount_ = 0;

    // The number of the report line being read, counted from 1.
    std::size_t reportLineNumber_ = 0;

    // The current file's coverage in the registry of the running call, looked up once per file.
    CoverageInfoRetriever* cachedRetriever_ = nullptr;
    quorvane::model::LineCoverageInfo* cachedCoverageInfo_ = nullptr;
};

}  // namespace quorvane::formats::xcode
