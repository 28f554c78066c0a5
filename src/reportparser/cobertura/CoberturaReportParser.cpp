/*
 * Streams one Cobertura report through a handler made for this call, which fills the caller's
 * retriever as it goes, using parseReport without a message of its own.
 */
#include "reportparser/cobertura/CoberturaReportParser.hpp"

#include "reportparser/cobertura/CoberturaReportHandler.hpp"
#include "reportparser/utils/XmlReportUtils.hpp"

namespace quorvane::reportparser::cobertura {

void CoberturaReportParser::parseCoverageReport(
    std::string_view reportContent, halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    CoberturaReportHandler handler(retriever);
    utils::XmlReportUtils::parseReport(reportContent, handler);
}

}  // namespace quorvane::reportparser::cobertura
