#include "reportparser/parser/IecCoverageReportParser.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <spdlog/logger.h>

#include "lib/commons/string/StringUtils.hpp"
#include "reportparser/utils/ExecutedBlockRecorder.hpp"
#include "reportparser/utils/LinePattern.hpp"
#include "reportparser/utils/ReportLines.hpp"

namespace quorvane::reportparser::parser {

using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
using halvenot::lib::commons::string::StringUtils;
using utils::LinePattern;

namespace {

// "12. (3/1) - (5/2) path ; 4": block number, start, end, path, execution count.
const LinePattern& blockPattern() {
    static const std::string WS(LinePattern::WHITESPACE);
    // The path group takes no whitespace, so a line whose path contains a blank does not match and
    // is reported as unparsable.
    static const LinePattern PATTERN("\\d+\\." + WS + "*\\((\\d+)/\\d+\\)" + WS + "*-" + WS + "*\\((\\d+)/\\d+\\)" +
                                     WS + "+(" + std::string(LinePattern::NON_WHITESPACE) + "+)" + WS + "*;" + WS +
                                     "*(\\d+)");
    return PATTERN;
}

}  // namespace

void IecCoverageReportParser::parseCoverageReport(std::string_view reportContent, CoverageInfoRetriever& retriever) {
    utils::ExecutedBlockRecorder recorder(retriever);
    std::size_t lineNumber = 0;
    for (std::string_view rawLine : StringUtils::splitLinesAsList(reportContent)) {
        ++lineNumber;
        std::string_view line = utils::ReportLines::trimControlsAndBlanks(rawLine);
        if (lineNumber == 1 || StringUtils::isEmpty(line) || line.starts_with("md5")) {
            continue;
        }
        std::array<std::string_view, 4> groups;
        if (!blockPattern().fullMatch(line, groups)) {
            logger().warn("Could not parse line {} which is not in expected format!", lineNumber);
            continue;
        }
        std::string path(groups[2]);
        std::replace(path.begin(), path.end(), '\\', '/');
        recorder.addExecutedBlock(path, groups[0], groups[1], groups[3]);
    }
}

}  // namespace quorvane::reportparser::parser
