#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "formats/CoverageReportParserBase.hpp"
#include "formats/common/ExecutedBlockRecorder.hpp"

namespace quorvane::formats::golang {

/**
 * Reads a Go cover profile: a mode line, then one line per code block
 * ("path.go:startLine.startCol,endLine.endCol statements count"). Every line of an
 * executed block is fully covered, every line of a block that never ran is not covered.
 * Lines that are not block lines are skipped. Holds no state between reports.
 */
class GolangCoverageReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;


    /** A large profile is read in pieces that end at line feeds, so it is never held whole. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    /** The lines of the text, numbered on from firstIndex; answers the number after the last. */
    static std::size_t parseLines(std::string_view text, std::size_t firstIndex, quorvane::formats::common::ExecutedBlockRecorder& recorder);
    static void parseLine(std::string_view line, std::size_t lineIndex, quorvane::formats::common::ExecutedBlockRecorder& recorder);
};

}  // namespace quorvane::formats::golang
