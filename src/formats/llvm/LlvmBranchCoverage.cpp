#include "formats/llvm/LlvmBranchCoverage.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

#include "formats/llvm/LlvmJsonValues.hpp"

namespace quorvane::formats::llvm {

using quorvane::json::JsonReadContext;
using quorvane::json::JsonScalar;
using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;

void LlvmBranchCoverage::LlvmBranchInformation::setValue(std::size_t position, const JsonScalar& value,
                                                         JsonReadContext& context) {
    switch (position) {
        case 0:
            lineStart = LlvmJsonValues::toInt(value, context);
            break;
        case 1:
            columnStart = LlvmJsonValues::toInt(value, context);
            break;
        case 2:
            lineEnd = LlvmJsonValues::toInt(value, context);
            break;
        case 3:
            columnEnd = LlvmJsonValues::toInt(value, context);
            break;
        case 4:
            executionCount = LlvmJsonValues::toCount(value, context);
            break;
        case 5:
            falseExecutionCount = LlvmJsonValues::toCount(value, context);
            break;
        case 6:
            fileId = LlvmJsonValues::toInt(value, context);
            break;
        case 7:
            expandedFileId = LlvmJsonValues::toInt(value, context);
            break;
        default:
            kind = LlvmJsonValues::toInt(value, context);
            break;
    }
}

void LlvmBranchCoverage::Builder::add(const LlvmBranchInformation& branch) {
    if (branch.lineEnd < branch.lineStart) {
        return;
    }
    LlvmJsonValues::requireLineNumber(branch.lineStart);
    records_.push_back(branch);
}

namespace {

using Branch = LlvmBranchCoverage::LlvmBranchInformation;

auto positionOf(const Branch& branch) {
    return std::tie(branch.lineStart, branch.columnStart, branch.lineEnd, branch.columnEnd);
}

/** What the records of one branch say together: the counts of each outcome, added. */
struct PooledBranch {
    std::int64_t trueCount = 0;
    std::int64_t falseCount = 0;
    bool negative = false;

    void add(const Branch& record) {
        addCount(trueCount, record.executionCount);
        addCount(falseCount, record.falseExecutionCount);
    }

private:
    void addCount(std::int64_t& sum, std::int64_t count) {
        if (count < 0) {
            negative = true;
        } else {
            sum = count > std::numeric_limits<std::int64_t>::max() - sum ? std::numeric_limits<std::int64_t>::max()
                                                                          : sum + count;
        }
    }
};

}  // namespace

LlvmBranchCoverage LlvmBranchCoverage::Builder::build() {
    std::sort(records_.begin(), records_.end(),
              [](const Branch& left, const Branch& right) { return positionOf(left) < positionOf(right); });
    // The lines with an outcome taken, with an outcome not taken, with a negative count.
    CompactLines taken;
    CompactLines notTaken;
    CompactLines negative;
    for (std::size_t first = 0; first < records_.size();) {
        PooledBranch pooled;
        std::size_t end = first;
        for (; end < records_.size() && positionOf(records_[end]) == positionOf(records_[first]); ++end) {
            pooled.add(records_[end]);
        }
        const Branch& branch = records_[first];
        if (pooled.negative) {
            negative.addRange(branch.lineStart, branch.lineEnd);
        } else {
            if (pooled.trueCount >= 1 || pooled.falseCount >= 1) {
                taken.addRange(branch.lineStart, branch.lineEnd);
            }
            if (pooled.trueCount == 0 || pooled.falseCount == 0) {
                notTaken.addRange(branch.lineStart, branch.lineEnd);
            }
        }
        first = end;
    }
    std::vector<LlvmBranchInformation>().swap(records_);
    CompactLines fully = taken.copy();
    fully.removeAll(notTaken);
    fully.removeAll(negative);
    CompactLines none = notTaken.copy();
    none.removeAll(taken);
    none.removeAll(negative);
    // Taken and not taken on one line: what is left of either after the lines of one kind only.
    CompactLines partially = taken.copy();
    partially.addAll(notTaken);
    partially.removeAll(fully);
    partially.removeAll(none);
    partially.addAll(negative);
    return LlvmBranchCoverage(std::move(fully), std::move(partially), std::move(none));
}

LineCoverageInfo::CompactLines LlvmBranchCoverage::addTo(LineCoverageInfo& info,
                                                          const CompactLines& executedLines) const {
    info.addLineCoverage(fullyCoveredLines_, ELineCoverage::FULLY_COVERED);
    info.addLineCoverage(partiallyCoveredLines_, ELineCoverage::PARTIALLY_COVERED);
    CompactLines notRun = uncoveredLines_.copy();
    notRun.removeAll(executedLines);
    CompactLines ranWithoutOutcome = uncoveredLines_.copy();
    ranWithoutOutcome.removeAll(notRun);
    info.addLineCoverage(ranWithoutOutcome, ELineCoverage::PARTIALLY_COVERED);
    info.addLineCoverage(notRun, ELineCoverage::NOT_COVERED);
    CompactLines branchLines = fullyCoveredLines_.copy();
    branchLines.addAll(partiallyCoveredLines_);
    branchLines.addAll(uncoveredLines_);
    return branchLines;
}

}  // namespace quorvane::formats::llvm
