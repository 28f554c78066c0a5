#pragma once

#include <string_view>

#include "formats/common/XmlCoverageReportParser.hpp"

namespace quorvane::formats::dotcover {

/**
 * Reads dotCover detailed XML reports. A report that fits neither known layout of the
 * detailed report is logged as such and read all the same. A fresh handler per report,
 * so nothing carries over from one report to the next.
 */
class DotCoverReportParser : public quorvane::formats::common::XmlCoverageReportParser {
protected:
    void parseReport(const quorvane::foundation::xml::InputSource& report,
                     quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    /** Logs that the report fits neither layout, when it does not; reads the whole report. */
    static void checkLayout(const quorvane::foundation::xml::InputSource& report);
    /** Whether the report is valid against one of the detailed report DTDs. */
    static bool matchesDetailedReportLayout(std::string_view reportContent);
};

}  // namespace quorvane::formats::dotcover
