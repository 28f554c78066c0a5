#include "formats/cobertura/CoberturaReportParser.hpp"

#include "formats/cobertura/CoberturaReportHandler.hpp"
#include "formats/common/XmlReportUtils.hpp"

namespace quorvane::formats::cobertura {

void CoberturaReportParser::parseReport(const quorvane::foundation::xml::InputSource& report,
                                        quorvane::model::CoverageInfoRetriever& retriever) {
    CoberturaReportHandler handler(retriever);
    quorvane::formats::common::XmlReportUtils::parseReport(report, handler);
}

}  // namespace quorvane::formats::cobertura
