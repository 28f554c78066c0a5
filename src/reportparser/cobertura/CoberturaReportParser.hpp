#pragma once

#include <string_view>

#include "reportparser/CoverageReportParserBase.hpp"

namespace quorvane::reportparser::cobertura {

/**
 * Reads Cobertura XML coverage reports in one streaming pass; a fresh handler per report,
 * so nothing carries over from one report to the next.
 */
class CoberturaReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::reportparser::cobertura
