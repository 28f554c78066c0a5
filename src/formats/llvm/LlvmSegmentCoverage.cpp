#include "formats/llvm/LlvmSegmentCoverage.hpp"

#include <limits>

#include "formats/llvm/LlvmJsonValues.hpp"

namespace quorvane::formats::llvm {

using quorvane::json::JsonReadContext;
using quorvane::json::JsonScalar;
using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;

void LlvmSegmentCoverage::LlvmCoverageSegment::setValue(std::size_t position, const JsonScalar& value,
                                                        JsonReadContext& context) {
    switch (position) {
        case 0:
            line = LlvmJsonValues::toInt(value, context);
            break;
        case 1:
            col = LlvmJsonValues::toInt(value, context);
            break;
        case 2:
            count = LlvmJsonValues::toCount(value, context);
            break;
        case 3:
            hasCount = LlvmJsonValues::toBoolean(value, context);
            break;
        case 4:
            isRegionEntry = LlvmJsonValues::toBoolean(value, context);
            break;
        default:
            isGapRegion = LlvmJsonValues::toBoolean(value, context);
            break;
    }
}

void LlvmSegmentCoverage::Builder::add(const LlvmCoverageSegment& segment) {
    if (previous_) {
        addRange(*previous_, segment);
    }
    previous_ = segment;
}

void LlvmSegmentCoverage::Builder::addRange(const LlvmCoverageSegment& segment, const LlvmCoverageSegment& next) {
    if (!segment.hasCount) {
        return;
    }
    long long start = segment.line;
    const long long end = next.line;
    if (!segment.isRegionEntry) {
        // The segment continues a region begun earlier, whose own first line that segment decided.
        if (end == start) {
            return;
        }
        if (end > start) {
            ++start;
        }
    }
    // A next segment in column 1 starts its own line, which then belongs to it.
    const long long last = next.col == 1 ? end - 1 : end;
    if (last < start) {
        return;
    }
    LlvmJsonValues::requireLineNumber(start);
    CompactLines& lines = segment.count >= 1 ? coveredLines_ : uncoveredLines_;
    lines.addRange(static_cast<int>(start), static_cast<int>(last));
}

LlvmSegmentCoverage LlvmSegmentCoverage::Builder::build() {
    uncoveredLines_.removeAll(coveredLines_);
    return LlvmSegmentCoverage(std::move(coveredLines_), std::move(uncoveredLines_));
}

void LlvmSegmentCoverage::addTo(LineCoverageInfo& info, const CompactLines& branchLines) const {
    if (branchLines.isEmpty()) {
        info.addLineCoverage(coveredLines_, ELineCoverage::FULLY_COVERED);
        info.addLineCoverage(uncoveredLines_, ELineCoverage::NOT_COVERED);
        return;
    }
    CompactLines covered = coveredLines_.copy();
    covered.removeAll(branchLines);
    info.addLineCoverage(covered, ELineCoverage::FULLY_COVERED);
    CompactLines uncovered = uncoveredLines_.copy();
    uncovered.removeAll(branchLines);
    info.addLineCoverage(uncovered, ELineCoverage::NOT_COVERED);
}

}  // namespace quorvane::formats::llvm
