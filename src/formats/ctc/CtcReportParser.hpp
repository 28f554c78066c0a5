#pragma once

#include <string_view>

#include "formats/common/XmlCoverageReportParser.hpp"

namespace quorvane::formats::ctc {

/**
 * Reads the XML report of the CTC++ coverage tool: per file and function, the probes of
 * its constructs in source order, each with its line, nesting depth and two counters.
 * Adds line coverage and statement and decision probes. Holds no state between reports.
 */
class CtcReportParser : public quorvane::formats::common::XmlCoverageReportParser {
public:
    /** The report name the messages give. */
    static constexpr std::string_view REPORT_LOCATION = "<uploaded report>";

protected:
    void parseReport(const quorvane::foundation::xml::InputSource& report,
                     quorvane::model::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::formats::ctc
