#pragma once

#include "engine/sourcecode/coverage/LineCoverageInfo.hpp"
#include "lib/commons/collections/CompactLines.hpp"

namespace quorvane::reportparser::lcov {

/**
 * What one file record of a tracefile said so far: which lines ran or did not run, and
 * which lines have taken and not-taken branches. The states of the lines are decided only
 * when the record ends, so branch records count whether they come before or after their
 * line's record (lcov writes them before, llvm-cov and istanbul after).
 */
class LcovFileRecord {
public:
    using CompactLines = halvenot::lib::commons::collections::CompactLines;

    /** A line record: the line ran (count >= 1) or not. */
    void addLine(int line, bool executed) { (executed ? executedLines_ : notExecutedLines_).add(line); }

    /** A branch record of the line: taken (count >= 1) or not. */
    void addBranch(int line, bool taken) { (taken ? linesWithTakenBranch_ : linesWithNotTakenBranch_).add(line); }

    bool hasPendingLines() const { return !executedLines_.isEmpty() || !notExecutedLines_.isEmpty(); }

    /**
     * Merges the pending lines into the file's coverage and forgets them; the branch
     * records stay for lines that are reported later in the same file record. A line that
     * ran is partially covered when it has both taken and not-taken branches, else fully
     * covered; a line that never ran is not covered.
     */
    void flushLinesInto(halvenot::engine::sourcecode::coverage::LineCoverageInfo& info);

    /** Forgets everything, for the next file record. */
    void clear();

private:
    CompactLines executedLines_;
    CompactLines notExecutedLines_;
    CompactLines linesWithTakenBranch_;
    CompactLines linesWithNotTakenBranch_;
};

}  // namespace quorvane::reportparser::lcov
