#pragma once

#include <string_view>

#include "formats/common/XmlCoverageReportParser.hpp"

namespace quorvane::formats::cobertura {

/**
 * Reads Cobertura XML coverage reports in one streaming pass; a fresh handler per report,
 * so nothing carries over from one report to the next.
 */
class CoberturaReportParser : public quorvane::formats::common::XmlCoverageReportParser {
protected:
    void parseReport(const quorvane::foundation::xml::InputSource& report,
                     quorvane::model::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::formats::cobertura
