/*
 * Turns the line and branch sets gathered for one file record into coverage states. A flush
 * empties the pending line sets but keeps the branch sets, which stay until clear() runs for the
 * next record.
 */
#include "reportparser/lcov/LcovFileRecord.hpp"

namespace quorvane::reportparser::lcov {

using halvenot::engine::sourcecode::coverage::ELineCoverage;
using halvenot::engine::sourcecode::coverage::LineCoverageInfo;

namespace {

using CompactLines = LcovFileRecord::CompactLines;

// Takes from the left set whatever is not in the right one: {1,2,3} and {2,3,4} give onlyLeft {1},
// then {2,3}. Working on copies leaves both arguments unchanged.
CompactLines intersection(const CompactLines& left, const CompactLines& right) {
    CompactLines onlyLeft = left.copy();
    onlyLeft.removeAll(right);
    CompactLines both = left.copy();
    both.removeAll(onlyLeft);
    return both;
}

}  // namespace

void LcovFileRecord::flushLinesInto(LineCoverageInfo& info) {
    if (!executedLines_.isEmpty()) {
        if (linesWithTakenBranch_.isEmpty() || linesWithNotTakenBranch_.isEmpty()) {
            info.addLineCoverage(executedLines_, ELineCoverage::FULLY_COVERED);
        } else {
            CompactLines partlyTaken =
                intersection(executedLines_, intersection(linesWithTakenBranch_, linesWithNotTakenBranch_));
            // Removed first so that no line is reported under both states.
            executedLines_.removeAll(partlyTaken);
            info.addLineCoverage(executedLines_, ELineCoverage::FULLY_COVERED);
            info.addLineCoverage(partlyTaken, ELineCoverage::PARTIALLY_COVERED);
        }
        executedLines_ = CompactLines();
    }
    if (!notExecutedLines_.isEmpty()) {
        info.addLineCoverage(notExecutedLines_, ELineCoverage::NOT_COVERED);
        notExecutedLines_ = CompactLines();
    }
}

void LcovFileRecord::clear() {
    executedLines_ = CompactLines();
    notExecutedLines_ = CompactLines();
    linesWithTakenBranch_ = CompactLines();
    linesWithNotTakenBranch_ = CompactLines();
}

}  // namespace quorvane::reportparser::lcov
