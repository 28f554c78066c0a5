#pragma once

#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::iec {

/**
 * Reads an IEC coverage text export: a header line, then one line per code block,
 * "N. (startLine/startColumn) - (endLine/endColumn) path ; count". Lines of executed
 * blocks are fully covered, those of blocks that never ran not covered. Checksum lines
 * ("md5...") and lines of any other form are skipped. Holds no state between reports.
 */
class IecCoverageReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;

    /** A large report is read in pieces that end at line feeds, so it is never held whole. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    class ReportLines;
};

}  // namespace quorvane::formats::iec
