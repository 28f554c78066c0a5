#include "formats/gcov/GcovReportParser.hpp"

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/gcov/GcovReportHandler.hpp"
#include "foundation/errors/HalvenotException.hpp"

namespace quorvane::formats::gcov {

namespace {

void readReport(quorvane::model::CoverageInfoRetriever& retriever, const GcovReportHandler::Pieces& pieces) {
    try {
        GcovReportHandler(retriever).handleReport(pieces);
    } catch (const quorvane::foundation::errors::HalvenotException& error) {
        throw ReportParserException::fromCause(error);
    }
}

}  // namespace

void GcovReportParser::parseCoverageReport(std::string_view reportContent,
                                           quorvane::model::CoverageInfoRetriever& retriever) {
    readReport(retriever, [reportContent](const std::function<void(std::string_view)>& handle) { handle(reportContent); });
}

void GcovReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                 quorvane::model::CoverageInfoRetriever& retriever) {
    readReport(retriever, [&report](const std::function<void(std::string_view)>& handle) { report.forEachPiece(handle); });
}

}  // namespace quorvane::formats::gcov
