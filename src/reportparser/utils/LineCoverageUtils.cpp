#include "reportparser/utils/LineCoverageUtils.hpp"

#include "reportparser/utils/DecimalNumberParser.hpp"

namespace quorvane::reportparser::utils {

using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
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

void LineCoverageUtils::addExecutedBlock(CoverageInfoRetriever& retriever, const std::string& path,
                                         std::string_view startLine, std::string_view endLine,
                                         std::string_view executionCount) {
    int start = DecimalNumberParser::parseInt32(startLine);
    int end = DecimalNumberParser::parseInt32(endLine);
    // Execution counters run past 32 bits (Go's reach 2^32 - 1 and more).
    std::int64_t count = DecimalNumberParser::parseInt64(executionCount);
    ELineCoverage coverage = count < 1 ? ELineCoverage::NOT_COVERED : ELineCoverage::FULLY_COVERED;
    addLineRange(retriever.getOrCreateLineCoverageInfo(path), start, end, coverage);
}

}  // namespace quorvane::reportparser::utils
