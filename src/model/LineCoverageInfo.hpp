#pragma once

#include <concepts>
#include <ranges>
#include <type_traits>
#include <vector>

#include "foundation/lines/CompactLines.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::model {

/**
 * The line coverage of one source file: three disjoint sets of fully covered,
 * partially covered and uncovered lines. Merging a line keeps the stronger of its
 * present and its new state, so a line never loses coverage. The getters hand out the
 * live sets; the type is neither copyable nor comparable by content.
 */
class LineCoverageInfo {
public:
    using CompactLines = quorvane::foundation::lines::CompactLines;

    LineCoverageInfo() = default;
    LineCoverageInfo(const LineCoverageInfo&) = delete;
    LineCoverageInfo& operator=(const LineCoverageInfo&) = delete;
    LineCoverageInfo(LineCoverageInfo&&) noexcept = default;
    LineCoverageInfo& operator=(LineCoverageInfo&&) noexcept = default;

    CompactLines& getFullyCoveredLines() { return fullyCoveredLines_; }
    CompactLines& getPartiallyCoveredLines() { return partiallyCoveredLines_; }
    CompactLines& getUncoveredLines() { return uncoveredLines_; }
    const CompactLines& getFullyCoveredLines() const { return fullyCoveredLines_; }
    const CompactLines& getPartiallyCoveredLines() const { return partiallyCoveredLines_; }
    const CompactLines& getUncoveredLines() const { return uncoveredLines_; }

    /** A new set of the partially and fully covered lines. */
    CompactLines getCoveredLines() const;
    /** A new set of the lines of all three sets. */
    CompactLines getAllCoverableLines() const;
    /** Fully plus partially covered lines. */
    int getCoveredLineCount() const;

    /** Merges one line. */
    void addLineCoverage(int line, ELineCoverage coverage);
    /** Merges every line of the set with one state, by whole-set operations. */
    void addLineCoverage(const CompactLines& lines, ELineCoverage coverage);
    /** Merges the lines of the collection (copied into a set first). */
    void addLineCoverage(const std::vector<int>& lines, ELineCoverage coverage);
    /**
     * Merges each line of the stream in its order (one-line form); lines before a failing
     * one stay merged.
     */
    template <std::ranges::input_range Stream>
        requires(std::convertible_to<std::ranges::range_value_t<Stream>, int> &&
                 !std::is_same_v<std::remove_cvref_t<Stream>, std::vector<int>> &&
                 !std::is_same_v<std::remove_cvref_t<Stream>, CompactLines>)
    void addLineCoverage(Stream&& lines, ELineCoverage coverage) {
        for (auto line : lines) {
            addLineCoverage(static_cast<int>(line), coverage);
        }
    }
    /**
     * Merges start to end, both included; nothing when start > end. The outcome is that of
     * merging each line in turn, but the work follows the set's pages, not the number of
     * lines, so a huge range cannot stall a run. A negative start fails as the first line
     * would ("bitIndex < 0: " and the line) and changes nothing.
     */
    void addRangeCoverage(int start, int end, ELineCoverage coverage);
    /** Merges the coverage of another file: its fully, partially, then uncovered lines. */
    void addAll(const LineCoverageInfo& other);

    /** Adds the line to the set of the state without touching the others (the merge's last step). */
    void setLineCoverage(int line, ELineCoverage coverage);

private:
    CompactLines fullyCoveredLines_;
    CompactLines partiallyCoveredLines_;
    CompactLines uncoveredLines_;
};

}  // namespace quorvane::model
