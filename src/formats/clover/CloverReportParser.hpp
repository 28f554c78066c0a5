#pragma once

#include <string_view>

#include "formats/common/XmlCoverageReportParser.hpp"

namespace quorvane::formats::clover {

/**
 * Reads Clover XML coverage reports in one streaming pass; a fresh handler per report, so
 * nothing carries over from one report to the next.
 */
class CloverReportParser : public quorvane::formats::common::XmlCoverageReportParser {
protected:
    /** A report the XML parser cannot read is a ReportParserException quoting the report's start. */
    void parseReport(const quorvane::foundation::xml::InputSource& report,
                     quorvane::model::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::formats::clover
