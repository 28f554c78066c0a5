#pragma once

#include <filesystem>
#include <string_view>

#include "formats/CoverageReportParserBase.hpp"

namespace quorvane::formats::compact {

/**
 * Reads the tool's own compact coverage documents back, so that reports of several runs
 * merge again: line sets are merged, an entry's probes replace those known for its path.
 * A document that is no readable compact report is a ReportParserException; a malformed
 * line-range text is the range parser's AssertionError. Keeps no state between reports.
 *
 * Entries are applied one by one as the reader completes them, so that a large document
 * is never held beside the registry; a document that fails part way leaves the entries
 * before the failure applied.
 */
class QuorvaneCompactCoverageReportParser : public CoverageReportParserBase {
public:
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;

    /**
     * A large file is decoded as it is read, and its entries are read on several threads
     * (ParallelCompactReportReader); a document that reader does not follow is read again
     * from its start, as the JSON reader pulls it.
     */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;
};

}  // namespace quorvane::formats::compact
