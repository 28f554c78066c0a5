#pragma once

#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::gcov {

/** Reads the annotated sources gcov writes; a fresh handler per report, so no state carries over. */
class GcovReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;

    /** A large report is read in pieces that end at line feeds, so it is never held whole. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::formats::gcov
