#include "formats/lcov/LcovReportParser.hpp"

#include "formats/common/ReportFilePieces.hpp"
#include "formats/lcov/LcovReportHandler.hpp"

namespace quorvane::formats::lcov {

void LcovReportParser::parseCoverageReport(std::string_view reportContent,
                                           quorvane::model::CoverageInfoRetriever& retriever) {
    LcovReportHandler handler(retriever);
    handler.handleReport([&] { handler.handleText(reportContent); });
}

void LcovReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                 quorvane::model::CoverageInfoRetriever& retriever) {
    LcovReportHandler handler(retriever);
    handler.handleReport([&] {
        report.forEachPiece([&](std::string_view piece) { handler.handleText(piece); });
    });
}

}  // namespace quorvane::formats::lcov
