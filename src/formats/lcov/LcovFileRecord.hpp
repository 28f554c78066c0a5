#pragma once

#include "foundation/lines/CompactLines.hpp"
#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::lcov {

/**
 * What one file record of a tracefile said so far: which lines ran or did not run, and
 * which lines have taken and not-taken branches. The states of the lines are decided only
 * when the record ends, so branch records count whether they come before or after their
 * line's record (lcov writes them before, llvm-cov and istanbul after).
 */
class LcovFileRecord {
public:
    using CompactLines = quorvane::foundation::lines::CompactLines;

    /** A line record: the line ran (count >= 1) or not. */
    void addLine(int line, bool executed) { (executed ? executedLines_ : notExecutedLines_).add(line); }

    /**
     * A branch record of the line: taken (count >= 1) or not. The records of one line
     * usually stand together, so they are summed up there and the line is added to one
     * set per group of records rather than once per record.
     */
    void addBranch(int line, bool taken) {
        if (line != branchGroupLine_) {
            closeBranchGroup();
            branchGroupLine_ = line;
        }
        (taken ? branchGroupTaken_ : branchGroupNotTaken_) = true;
    }

    bool hasPendingLines() const { return !executedLines_.isEmpty() || !notExecutedLines_.isEmpty(); }

    /**
     * Merges the pending lines into the file's coverage and forgets them; the branch
     * records stay for lines that are reported later in the same file record. A line that
     * ran is partially covered when it has both taken and not-taken branches, else fully
     * covered; a line that never ran is not covered.
     */
    void flushLinesInto(quorvane::model::LineCoverageInfo& info);

    /** Forgets everything, for the next file record. */
    void clear();

private:
    /** Adds the line of the current group of branch records to the set its records call for. */
    void closeBranchGroup();

    CompactLines executedLines_;
    CompactLines notExecutedLines_;
    // A line has taken and not-taken branches when it is in the first set, or in both others.
    CompactLines linesWithTakenAndNotTakenBranches_;
    CompactLines linesWithOnlyTakenBranches_;
    CompactLines linesWithOnlyNotTakenBranches_;
    // The line of the last branch record and what its group of records said so far.
    int branchGroupLine_ = -1;
    bool branchGroupTaken_ = false;
    bool branchGroupNotTaken_ = false;
};

}  // namespace quorvane::formats::lcov
