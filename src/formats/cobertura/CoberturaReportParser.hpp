#pragma once

#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::cobertura {

/**
 * Reads Cobertura XML coverage reports in one streaming pass; a fresh handler per report,
 * so nothing carries over from one report to the next.
 */
class CoberturaReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::formats::cobertura
