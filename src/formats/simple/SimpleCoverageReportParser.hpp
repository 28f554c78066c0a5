#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::simple {

/**
 * Reads the plain line list: a line naming a source file, then lines naming covered
 * lines ("12") or ranges of lines ("3-7") of that file. Every line named is fully
 * covered. Lines starting with "#" are comments; any other line names a file, so a
 * malformed number line opens a "file" of that name rather than failing. Nothing
 * carries over from one report to the next.
 */
class SimpleCoverageReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;


    /** A large file is read in pieces that end at a line feed, so it is never held whole. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    void startReport();
    /** The lines of the text, numbered on from lineIndex, which ends past the last of them. */
    void parseLines(quorvane::model::CoverageInfoRetriever& retriever, std::string_view text,
                    std::size_t& lineIndex);
    /**
     * A line of nothing but "12" or "3-7" (numbers of up to nine digits) and a line feed or
     * the text's end, starting at `at`, is merged; answers where the next line starts, or
     * null for any other line, which is left to the general way.
     */
    const char* parseNumberedLine(const char* at, const char* end, std::size_t lineIndex);
    void parseLine(quorvane::model::CoverageInfoRetriever& retriever, std::size_t lineIndex,
                   std::string_view line);
    void addLineCoverage(std::size_t lineIndex, std::string_view line, int firstLine, int lastLine);

    quorvane::model::LineCoverageInfo* currentCoverage_ = nullptr;
    // The fully covered set of the current file while its other two sets are empty.
    quorvane::foundation::lines::CompactLines* onlyFullyCovered_ = nullptr;
    bool isMethodAccurate_ = false;
};

}  // namespace quorvane::formats::simple
