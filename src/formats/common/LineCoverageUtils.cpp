#include "formats/common/LineCoverageUtils.hpp"

namespace quorvane::formats::common {

using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;
using quorvane::foundation::lines::CompactLines;

namespace {

// Below this many lines single merges are cheaper than building a set.
constexpr long long SINGLE_LINE_LIMIT = 64;

// The set of the state when both other sets are empty: then no line can move between
// sets and the merge is a plain insertion of the range.
CompactLines* onlyNonEmptyCandidate(LineCoverageInfo& info, ELineCoverage coverage) {
    CompactLines& fully = info.getFullyCoveredLines();
    CompactLines& partially = info.getPartiallyCoveredLines();
    CompactLines& uncovered = info.getUncoveredLines();
    switch (coverage) {
        case ELineCoverage::FULLY_COVERED:
            return partially.isEmpty() && uncovered.isEmpty() ? &fully : nullptr;
        case ELineCoverage::PARTIALLY_COVERED:
            return fully.isEmpty() && uncovered.isEmpty() ? &partially : nullptr;
        case ELineCoverage::NOT_COVERED:
            return fully.isEmpty() && partially.isEmpty() ? &uncovered : nullptr;
    }
    return nullptr;
}

}  // namespace

void LineCoverageUtils::addLineRange(LineCoverageInfo& info, int start, int end, ELineCoverage coverage) {
    if (start > end) {
        return;
    }
    if (CompactLines* target = onlyNonEmptyCandidate(info, coverage)) {
        target->addRange(start, end);
        return;
    }
    if (static_cast<long long>(end) - start < SINGLE_LINE_LIMIT) {
        for (int line = start;; ++line) {
            info.addLineCoverage(line, coverage);
            if (line == end) {
                break;
            }
        }
        return;
    }
    CompactLines lines;
    lines.addRange(start, end);
    info.addLineCoverage(lines, coverage);
}

}  // namespace quorvane::formats::common
