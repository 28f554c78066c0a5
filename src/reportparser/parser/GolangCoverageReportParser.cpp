/*
 * Reads Go cover profiles line by line, either from text in memory or from a large file in pieces.
 * Both routes meet in parseLines, which skips the mode line and passes the others to parseLine for
 * matching and recording. The running line index is the one thing carried from piece to piece.
 */
#include "reportparser/parser/GolangCoverageReportParser.hpp"

#include <array>
#include <string>

#include <spdlog/logger.h>

#include "reportparser/utils/LineCoverageUtils.hpp"
#include "reportparser/utils/LinePattern.hpp"
#include "reportparser/utils/ReportFilePieces.hpp"
#include "reportparser/utils/ReportLines.hpp"

namespace quorvane::reportparser::parser {

using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
using utils::LinePattern;

namespace {

// path.go:startLine.startColumn,endLine.endColumn statements count
const LinePattern& blockPattern() {
    // For "a/b.go:10.2,12.16 3 1" the groups are "a/b.go", "10", "12" and "1". Columns and the
    // statement count have to be present but are not captured.
    static const LinePattern PATTERN("(" + std::string(LinePattern::ANY_BUT_LINE_END) +
                                     "*\\.go):(\\d+)\\.\\d+,(\\d+)\\.\\d+ \\d+ (\\d+)");
    return PATTERN;
}

}  // namespace

void GolangCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                     CoverageInfoRetriever& retriever) {
    parseLines(reportContent, 0, retriever);
}

void GolangCoverageReportParser::parseCoverageReportFile(const std::filesystem::path& file,
                                                         CoverageInfoRetriever& retriever) {
    if (!utils::ReportFilePieces::isWorthReadingInPieces(file)) {
        CoverageReportParserBase::parseCoverageReportFile(file, retriever);
        return;
    }
    // A piece ends right after a line feed, so no CR LF is split between two pieces.
    std::size_t nextIndex = 0;
    // The index returned for one piece is the start of the next. Restarting at 0 would make
    // parseLines drop the first line of every piece as if it were the mode line.
    utils::ReportFilePieces::forEachPiece(
        file, [&](std::string_view piece) { nextIndex = parseLines(piece, nextIndex, retriever); });
}

std::size_t GolangCoverageReportParser::parseLines(std::string_view text, std::size_t firstIndex,
                                                   CoverageInfoRetriever& retriever) {
    return utils::ReportLines::forEachLineEndingInLineFeedOrCarriageReturn(
        text,
        [&retriever](std::string_view line, std::size_t index) {
            // The first line is the mode line ("mode: set", "mode: count", "mode: atomic").
            if (index > 0) {
                parseLine(line, index, retriever);
            }
        },
        firstIndex);
}

void GolangCoverageReportParser::parseLine(std::string_view line, std::size_t lineIndex,
                                           CoverageInfoRetriever& retriever) {
    std::array<std::string_view, 4> groups;
    if (!blockPattern().fullMatch(line, groups)) {
        // The index counts from 0, so 1 is added for the message. A bad line costs only its own
        // block; reading goes on.
        logger().warn("Could not parse line {} which is not in expected format!", lineIndex + 1);
        return;
    }
    // Arguments are path, start line, end line and execution count, in the order of the groups.
    utils::LineCoverageUtils::addExecutedBlock(retriever, std::string(groups[0]), groups[1], groups[2], groups[3]);
}

}  // namespace quorvane::reportparser::parser
