#pragma once

#include <string_view>

#include "reportparser/CoverageReportParserBase.hpp"

namespace quorvane::reportparser::gcov {

/** Reads the annotated sources gcov writes; a fresh handler per report, so no state carries over. */
class GcovReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::reportparser::gcov
