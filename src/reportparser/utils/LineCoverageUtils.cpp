#include "reportparser/utils/LineCoverageUtils.hpp"

namespace quorvane::reportparser::utils {

using halvenot::engine::sourcecode::coverage::ELineCoverage;
using halvenot::engine::sourcecode::coverage::LineCoverageInfo;
using halvenot::lib::commons::collections::CompactLines;

namespace {

// Below this many lines single merges are cheaper than building a set.
constexpr long long SINGLE_LINE_LIMIT = 64;

}  // namespace

void LineCoverageUtils::addLineRange(LineCoverageInfo& info, int start, int end, ELineCoverage coverage) {
    if (start > end) {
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

}  // namespace quorvane::reportparser::utils
