/*
 * Feeds a report to a handler made for that call, either as one text or piece by piece from the
 * file.
 */
#include "reportparser/lcov/LcovReportParser.hpp"

#include "reportparser/lcov/LcovReportHandler.hpp"
#include "reportparser/utils/ReportFilePieces.hpp"

namespace quorvane::reportparser::lcov {

void LcovReportParser::parseCoverageReport(std::string_view reportContent,
                                           halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    LcovReportHandler handler(retriever);
    handler.handleReport([&] { handler.handleText(reportContent); });
}

void LcovReportParser::parseCoverageReportFile(const std::filesystem::path& file,
                                               halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    if (!utils::ReportFilePieces::isWorthReadingInPieces(file)) {
        CoverageReportParserBase::parseCoverageReportFile(file, retriever);
        return;
    }
    // One handler serves all pieces, so the current file, its pending lines and the line numbering
    // carry across piece borders. The last record is finished once, after the whole loop, not
    // after each piece.
    LcovReportHandler handler(retriever);
    handler.handleReport([&] {
        utils::ReportFilePieces::forEachPiece(file, [&](std::string_view piece) { handler.handleText(piece); });
    });
}

}  // namespace quorvane::reportparser::lcov
