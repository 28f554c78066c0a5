#include "formats/llvm/LlvmBranchCoverage.hpp"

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
    CompactLines* lines = &partiallyCoveredLines_;
    if (branch.executionCount >= 1 && branch.falseExecutionCount >= 1) {
        lines = &fullyCoveredLines_;
    } else if (branch.executionCount == 0 && branch.falseExecutionCount == 0) {
        lines = &uncoveredLines_;
    }
    lines->addRange(branch.lineStart, branch.lineEnd);
}

LlvmBranchCoverage LlvmBranchCoverage::Builder::build() {
    return LlvmBranchCoverage(std::move(fullyCoveredLines_), std::move(partiallyCoveredLines_),
                              std::move(uncoveredLines_));
}

LineCoverageInfo::CompactLines LlvmBranchCoverage::addTo(LineCoverageInfo& info) const {
    info.addLineCoverage(fullyCoveredLines_, ELineCoverage::FULLY_COVERED);
    info.addLineCoverage(partiallyCoveredLines_, ELineCoverage::PARTIALLY_COVERED);
    info.addLineCoverage(uncoveredLines_, ELineCoverage::NOT_COVERED);
    CompactLines branchLines = fullyCoveredLines_.copy();
    branchLines.addAll(partiallyCoveredLines_);
    branchLines.addAll(uncoveredLines_);
    return branchLines;
}

}  // namespace quorvane::formats::llvm
