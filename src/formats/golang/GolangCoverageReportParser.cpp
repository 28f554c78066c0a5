#include "formats/golang/GolangCoverageReportParser.hpp"

#include <string>

#include <spdlog/logger.h>

#include "formats/common/LineFieldReader.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/common/ReportLines.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats::golang {

using quorvane::model::CoverageInfoRetriever;
using quorvane::foundation::text::StringUtils;

namespace {

constexpr std::string_view PATH_END = ".go:";

/** The fields of a block line that are recorded; views into the line. */
struct BlockLine {
    std::string_view path;
    std::string_view startLine;
    std::string_view endLine;
    std::string_view count;
};

/** Whether the path holds a line terminator that the line walk leaves in lines (NEL, LS, PS). */
bool holdsLineTerminator(std::string_view path) {
    const char* const end = path.data() + path.size();
    for (const char* at = path.data();; ++at) {
        at = StringUtils::findFirstByte<'\n', '\r', '\xC2', '\xE2'>(at, end);
        if (at == end) {
            return false;
        }
        std::string_view rest(at, static_cast<std::size_t>(end - at));
        if (rest[0] == '\n' || rest[0] == '\r' || rest.starts_with("\u0085") || rest.starts_with("\u2028") ||
            rest.starts_with("\u2029")) {
            return true;
        }
    }
}

/**
 * Reads "path.go:startLine.startColumn,endLine.endColumn statements count" (the whole
 * line, numbers of ASCII digits, the path without line terminators). The fields after the
 * path hold no "g", so the path ends at the last ".go:" of the line.
 */
bool readBlockLine(std::string_view line, BlockLine& block) {
    std::size_t pathEnd = line.rfind(PATH_END);
    if (pathEnd == std::string_view::npos) {
        return false;
    }
    quorvane::formats::common::LineFieldReader fields(line.substr(pathEnd + PATH_END.size()));
    bool matches = fields.digits(block.startLine) && fields.byte('.') && fields.digits() && fields.byte(',') &&
                   fields.digits(block.endLine) && fields.byte('.') && fields.digits() && fields.byte(' ') &&
                   fields.digits() && fields.byte(' ') && fields.digits(block.count) && fields.atEnd();
    if (!matches) {
        return false;
    }
    block.path = line.substr(0, pathEnd + PATH_END.size() - 1);
    return !holdsLineTerminator(block.path);
}

}  // namespace

void GolangCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                     CoverageInfoRetriever& retriever) {
    quorvane::formats::common::ExecutedBlockRecorder recorder(retriever);
    parseLines(reportContent, 0, recorder);
}

void GolangCoverageReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                           CoverageInfoRetriever& retriever) {
    // A piece ends right after a line feed, so no CR LF is split between two pieces.
    std::size_t nextIndex = 0;
    quorvane::formats::common::ExecutedBlockRecorder recorder(retriever);
    report.forEachPiece([&](std::string_view piece) { nextIndex = parseLines(piece, nextIndex, recorder); });
}

std::size_t GolangCoverageReportParser::parseLines(std::string_view text, std::size_t firstIndex,
                                                   quorvane::formats::common::ExecutedBlockRecorder& recorder) {
    return quorvane::formats::common::ReportLines::forEachLineEndingInLineFeedOrCarriageReturn(
        text,
        [&recorder](std::string_view line, std::size_t index) {
            // The first line is the mode line ("mode: set", "mode: count", "mode: atomic").
            if (index > 0) {
                parseLine(line, index, recorder);
            }
        },
        firstIndex);
}

void GolangCoverageReportParser::parseLine(std::string_view line, std::size_t lineIndex,
                                           quorvane::formats::common::ExecutedBlockRecorder& recorder) {
    BlockLine block;
    if (!readBlockLine(line, block)) {
        logger().warn("Could not parse line {} which is not in expected format!", lineIndex + 1);
        return;
    }
    recorder.addExecutedBlock(block.path, block.startLine, block.endLine, block.count, lineIndex + 1);
}

}  // namespace quorvane::formats::golang
