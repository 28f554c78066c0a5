#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "formats/compact/QuorvaneCompactCoverageReport.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::formats::compact {

/**
 * Applies a compact report to a registry, entry by entry in document order: line sets
 * are merged (no line is ever downgraded), while an entry's probes replace the probes
 * known for its path so far. A document that lacks a part every written report has (the
 * "coverage" list, an entry, an entry's "filePath" or "fullyCoveredLines", a probe) is a
 * ReportParserException naming it; the entries before it have been applied.
 */
class QuorvaneCompactCoverageReportHandler {
public:
    using CompactCoverageFileInfo = quorvane::formats::compact::QuorvaneCompactCoverageReport::CompactCoverageFileInfo;

    explicit QuorvaneCompactCoverageReportHandler(
        quorvane::model::CoverageInfoRetriever& coverageInfoRetriever)
        : coverageInfoRetriever_(coverageInfoRetriever) {}

    /**
     * The whole document, which is used up: line sets move into the registry where they
     * need no merge. None (the JSON literal null) counts as a document without "coverage".
     */
    void handleReport(std::optional<quorvane::formats::compact::QuorvaneCompactCoverageReport>&& report);
    /**
     * One entry of the "coverage" list, at its position there, as a reader that streams
     * the document hands it over; used up like the entries of a whole document.
     */
    void handleEntry(std::optional<CompactCoverageFileInfo>&& entry, std::size_t index);
    /** Refuses a document without "coverage" list. */
    [[noreturn]] static void refuseMissingCoverage();
    /** Makes the path known and merges the entry's three line sets. */
    void addLineCoverage(CompactCoverageFileInfo&& entry, const std::string& path);

private:
    void applyEntry(CompactCoverageFileInfo&& entry);

    quorvane::model::CoverageInfoRetriever& coverageInfoRetriever_;
};

}  // namespace quorvane::formats::compact
