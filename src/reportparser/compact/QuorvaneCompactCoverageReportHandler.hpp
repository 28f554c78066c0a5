#pragma once

#include <string>

#include "engine/sourcecode/coverage/CoverageInfoRetriever.hpp"
#include "reportparser/model/QuorvaneCompactCoverageReport.hpp"

namespace quorvane::reportparser::compact {

/**
 * Applies compact report entries to a registry: line sets are merged (no line is ever
 * downgraded), while an entry's probes replace the probes known for its path so far.
 */
class QuorvaneCompactCoverageReportHandler {
public:
    using CompactCoverageFileInfo = model::QuorvaneCompactCoverageReport::CompactCoverageFileInfo;

    explicit QuorvaneCompactCoverageReportHandler(
        halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& coverageInfoRetriever)
        : coverageInfoRetriever_(coverageInfoRetriever) {}

    /** Every entry in document order. */
    void handleReport(const model::QuorvaneCompactCoverageReport& report);
    /** One entry: its lines, then its probes if it has any. */
    void handleEntry(const CompactCoverageFileInfo& entry);
    /** Makes the path known and merges the entry's three line sets. */
    void addLineCoverage(const CompactCoverageFileInfo& entry, const std::string& path);

private:
    halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& coverageInfoRetriever_;
};

}  // namespace quorvane::reportparser::compact
