#include "formats/lcov/LcovFileRecord.hpp"

namespace quorvane::formats::lcov {

using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;

namespace {

using CompactLines = LcovFileRecord::CompactLines;

CompactLines intersection(const CompactLines& left, const CompactLines& right) {
    CompactLines onlyLeft = left.copy();
    onlyLeft.removeAll(right);
    CompactLines both = left.copy();
    both.removeAll(onlyLeft);
    return both;
}

}  // namespace

void LcovFileRecord::closeBranchGroup() {
    if (branchGroupLine_ < 0) {
        return;
    }
    if (branchGroupTaken_ && branchGroupNotTaken_) {
        linesWithTakenAndNotTakenBranches_.add(branchGroupLine_);
    } else {
        (branchGroupTaken_ ? linesWithOnlyTakenBranches_ : linesWithOnlyNotTakenBranches_).add(branchGroupLine_);
    }
    branchGroupLine_ = -1;
    branchGroupTaken_ = false;
    branchGroupNotTaken_ = false;
}

void LcovFileRecord::flushLinesInto(LineCoverageInfo& info) {
    closeBranchGroup();
    if (!executedLines_.isEmpty()) {
        bool noPartlyTakenLine = linesWithTakenAndNotTakenBranches_.isEmpty() &&
                                 (linesWithOnlyTakenBranches_.isEmpty() || linesWithOnlyNotTakenBranches_.isEmpty());
        if (noPartlyTakenLine) {
            info.addLineCoverage(executedLines_, ELineCoverage::FULLY_COVERED);
        } else {
            CompactLines partlyTakenBranches = intersection(linesWithOnlyTakenBranches_, linesWithOnlyNotTakenBranches_);
            partlyTakenBranches.addAll(linesWithTakenAndNotTakenBranches_);
            CompactLines partlyTaken = intersection(executedLines_, partlyTakenBranches);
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
    linesWithTakenAndNotTakenBranches_ = CompactLines();
    linesWithOnlyTakenBranches_ = CompactLines();
    linesWithOnlyNotTakenBranches_ = CompactLines();
    branchGroupLine_ = -1;
    branchGroupTaken_ = false;
    branchGroupNotTaken_ = false;
}

}  // namespace quorvane::formats::lcov
