#include "formats/common/XmlCoverageReportParser.hpp"

#include "formats/common/XmlReportUtils.hpp"

namespace quorvane::formats::common {

using quorvane::foundation::xml::InputSource;

void XmlCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                  quorvane::model::CoverageInfoRetriever& retriever) {
    parseReport(InputSource::ofView(reportContent), retriever);
}

void XmlCoverageReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                        quorvane::model::CoverageInfoRetriever& retriever) {
    parseReport(XmlReportUtils::fileSource(report), retriever);
}

}  // namespace quorvane::formats::common
