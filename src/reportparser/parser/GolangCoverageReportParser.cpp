#include "reportparser/parser/GolangCoverageReportParser.hpp"

#include <array>
#include <string>

#include <spdlog/logger.h>

#include "reportparser/utils/DecimalNumberParser.hpp"
#include "reportparser/utils/LineCoverageUtils.hpp"
#include "reportparser/utils/LinePattern.hpp"
#include "reportparser/utils/ReportLines.hpp"

namespace quorvane::reportparser::parser {

using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
using halvenot::engine::sourcecode::coverage::ELineCoverage;
using utils::DecimalNumberParser;
using utils::LinePattern;

namespace {

// path.go:startLine.startColumn,endLine.endColumn statements count
const LinePattern& blockPattern() {
    static const LinePattern PATTERN("(" + std::string(LinePattern::ANY_BUT_LINE_END) +
                                     "*\\.go):(\\d+)\\.\\d+,(\\d+)\\.\\d+ \\d+ (\\d+)");
    return PATTERN;
}

}  // namespace

void GolangCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                     CoverageInfoRetriever& retriever) {
    utils::ReportLines::forEachLineEndingInLineFeedOrCarriageReturn(
        reportContent, [&retriever](std::string_view line, std::size_t index) {
            // The first line is the mode line ("mode: set", "mode: count", "mode: atomic").
            if (index > 0) {
                parseLine(line, index, retriever);
            }
        });
}

void GolangCoverageReportParser::parseLine(std::string_view line, std::size_t lineIndex,
                                           CoverageInfoRetriever& retriever) {
    std::array<std::string_view, 4> groups;
    if (!blockPattern().fullMatch(line, groups)) {
        logger().warn("Could not parse line {} which is not in expected format!", lineIndex + 1);
        return;
    }
    int startLine = DecimalNumberParser::parseInt32(groups[1]);
    int endLine = DecimalNumberParser::parseInt32(groups[2]);
    // Counters of count and atomic profiles run past 32 bits.
    std::int64_t count = DecimalNumberParser::parseInt64(groups[3]);
    ELineCoverage coverage = count < 1 ? ELineCoverage::NOT_COVERED : ELineCoverage::FULLY_COVERED;
    auto& info = retriever.getOrCreateLineCoverageInfo(std::string(groups[0]));
    utils::LineCoverageUtils::addLineRange(info, startLine, endLine, coverage);
}

}  // namespace quorvane::reportparser::parser
