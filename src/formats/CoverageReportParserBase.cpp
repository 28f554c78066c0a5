#include "formats/CoverageReportParserBase.hpp"

#include "formats/common/ReportFilePieces.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/logging/NamedLogger.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats {

spdlog::logger& CoverageReportParserBase::logger() {
    return quorvane::foundation::logging::namedLogger<"quorvane.reportparser.CoverageReportParserBase">();
}

void CoverageReportParserBase::parseCoverageReportFile(const std::filesystem::path& file,
                                                       quorvane::model::CoverageInfoRetriever& retriever) {
    if (quorvane::formats::common::ReportFilePieces::isWorthReadingInPieces(file)) {
        parseCoverageReportPieces(quorvane::formats::common::ReportFilePieces(file), retriever);
    } else {
        parseWholeReportFile(file, retriever);
    }
}

void CoverageReportParserBase::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                         quorvane::model::CoverageInfoRetriever& retriever) {
    parseWholeReportFile(report.file(), retriever);
}

void CoverageReportParserBase::parseWholeReportFile(const std::filesystem::path& file,
                                                    quorvane::model::CoverageInfoRetriever& retriever) {
    using quorvane::foundation::io::FileSystemUtils;
    using quorvane::foundation::text::StringUtils;
    std::string text = StringUtils::bytesToString(FileSystemUtils::readFileBinary(file));
    parseCoverageReport(text, retriever);
}

}  // namespace quorvane::formats
