#include "formats/cobertura/CoberturaReportParser.hpp"

#include "formats/cobertura/CoberturaReportHandler.hpp"
#include "formats/common/XmlReportUtils.hpp"

namespace quorvane::formats::cobertura {

void CoberturaReportParser::parseCoverageReport(
    std::string_view reportContent, quorvane::model::CoverageInfoRetriever& retriever) {
    CoberturaReportHandler handler(retriever);
    quorvane::formats::common::XmlReportUtils::parseReport(reportContent, handler);
}

}  // namespace quorvane::formats::cobertura
