#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/text/LineSplitter.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::formats::gcov {

/**
 * Reads one gcov text: "count:line:source" lines, headers with line number 0 (among them
 * "Source:path", which selects the file), and branch and call lines after a source line.
 * An executed line is partially covered when some of its branches were taken and others
 * not.
 */
class GcovReportHandler {
public:
    explicit GcovReportHandler(quorvane::model::CoverageInfoRetriever& retriever)
        : lineCoverageInfoRetriever_(retriever) {}

    GcovReportHandler(const GcovReportHandler&) = delete;
    GcovReportHandler& operator=(const GcovReportHandler&) = delete;

    /** The texts that `pieces` hands on, each ending right after a line feed, make one report. */
    using Pieces = std::function<void(const std::function<void(std::string_view)>&)>;

    /**
     * Adds the coverage of the report, read piece by piece. A source line before any
     * "Source:" header is a HalvenotException, a line number outside the line range a
     * ReportParserException.
     */
    void handleReport(const Pieces& pieces);

private:
    /** States of the current section's lines, read since the last merge into the file's coverage. */
    struct PendingLines {
        quorvane::foundation::lines::CompactLines fullyCovered;
        quorvane::foundation::lines::CompactLines partiallyCovered;
        quorvane::foundation::lines::CompactLines notCovered;
    };

    /** Reads the lines, counted on from the lines of the texts before. */
    void handleLines(std::string_view text);
    /** Reads the lines of the piece, but for the last ones whose branch lines may follow in the next piece. */
    void handlePiece(std::string_view piece);
    void selectFile(std::string_view path);
    /** `following` is positioned at the line after the count line. */
    void updateCoverageInfo(std::string_view countText, int lineNumber,
                            quorvane::foundation::text::LineSplitter following);
    /**
     * Merges the pending line states of the section into the current file's coverage: a
     * line that has entries with branch lines takes the strongest of those, any other line
     * the strongest of its entries. A line's merged state does not depend on the order of
     * its records (covered outranks partly covered, which outranks not covered), so
     * collecting a section's lines first gives the result of merging each at once, at a
     * fraction of the cost.
     */
    void mergePendingLines();

    quorvane::model::CoverageInfoRetriever& lineCoverageInfoRetriever_;
    quorvane::model::LineCoverageInfo* currentCoverageInfo_ = nullptr;
    // A line's entries with branch lines, and those without, in the current Source section.
    PendingLines entriesWithBranches_;
    PendingLines entriesWithoutBranches_;
    std::size_t index_ = 0;  // lines read
    std::string heldBack_;  // the end of a piece, read with the next one
};

}  // namespace quorvane::formats::gcov
