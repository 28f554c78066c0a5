/*
 * Decodes a compact coverage document into a model object and hands it to a handler that applies
 * it to the retriever. Text and large files enter by separate methods but meet in one template, so
 * both have JSON failures translated alike. In that template the retriever is not touched until
 * decoding has finished.
 */
#include "reportparser/parser/QuorvaneCompactCoverageReportParser.hpp"

#include <optional>

#include "engine/commons/util/JsonSerializationException.hpp"
#include "engine/commons/util/JsonUtils.hpp"
#include "reportparser/ReportParserException.hpp"
#include "reportparser/compact/QuorvaneCompactCoverageReportHandler.hpp"
#include "reportparser/compact/ReportFileJsonSource.hpp"
#include "reportparser/model/QuorvaneCompactCoverageReport.hpp"
#include "reportparser/utils/ReportFilePieces.hpp"

namespace quorvane::reportparser::parser {

namespace {

using halvenot::engine::commons::util::JsonSerializationException;
using halvenot::engine::commons::util::JsonUtils;
using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
using model::QuorvaneCompactCoverageReport;

/** Reads the report from text or a source and applies it; only the JSON failures are translated. */
template <class Input>
void readAndApply(Input& input, CoverageInfoRetriever& retriever) {
    // Declared outside the try block so that the handler can run after it: an exception thrown
    // while the report is applied then leaves unchanged instead of being wrapped as a parse
    // failure.
    std::optional<QuorvaneCompactCoverageReport> report;
    try {
        report = JsonUtils::deserializeFromJson<QuorvaneCompactCoverageReport>(input);
    } catch (const JsonSerializationException& failure) {
        throw ReportParserException::fromCause(failure);
    }
    compact::QuorvaneCompactCoverageReportHandler handler(retriever);
    handler.handleReport(std::move(report));
}

}  // namespace

void QuorvaneCompactCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                              CoverageInfoRetriever& retriever) {
    readAndApply(reportContent, retriever);
}

void QuorvaneCompactCoverageReportParser::parseCoverageReportFile(const std::filesystem::path& file,
                                                                  CoverageInfoRetriever& retriever) {
    if (!utils::ReportFilePieces::isWorthReadingInPieces(file)) {
        CoverageReportParserBase::parseCoverageReportFile(file, retriever);
        return;
    }
    // Built before the template's try block is entered, so an exception from this constructor is
    // not turned into a ReportParserException.
    compact::ReportFileJsonSource source(file);
    readAndApply(source, retriever);
}

}  // namespace quorvane::reportparser::parser
