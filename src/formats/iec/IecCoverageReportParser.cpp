#include "formats/iec/IecCoverageReportParser.hpp"

#include <algorithm>
#include <string>

#include <spdlog/logger.h>

#include "formats/common/ExecutedBlockRecorder.hpp"
#include "formats/common/LineFieldReader.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/common/ReportLines.hpp"
#include "foundation/text/LineSplitter.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats::iec {

using quorvane::model::CoverageInfoRetriever;
using quorvane::foundation::text::LineSplitter;
using quorvane::foundation::text::StringUtils;

namespace {

/** The fields of a block line that are recorded; views into the line. */
struct BlockLine {
    std::string_view startLine;
    std::string_view endLine;
    std::string_view path;
    std::string_view count;
};

/**
 * Reads "12. (3/1) - (5/2) path ; 4" (block number, start line and column, end line and
 * column, path, execution count) as the whole (trimmed) line: numbers of ASCII digits,
 * white space where the shape allows it, a path without white space. The count holds no
 * ";", so the path ends before the last ";" of the line.
 */
bool readBlockLine(std::string_view line, BlockLine& block) {
    quorvane::formats::common::LineFieldReader fields(line);
    bool head = fields.digits() && fields.byte('.') && fields.whitespace() && fields.byte('(') &&
                fields.digits(block.startLine) && fields.byte('/') && fields.digits() && fields.byte(')') &&
                fields.whitespace() && fields.byte('-') && fields.whitespace() && fields.byte('(') &&
                fields.digits(block.endLine) && fields.byte('/') && fields.digits() && fields.byte(')') &&
                fields.whitespace(1);
    if (!head) {
        return false;
    }
    std::string_view tail = fields.rest();
    std::size_t semicolon = tail.rfind(';');
    if (semicolon == std::string_view::npos) {
        return false;
    }
    quorvane::formats::common::LineFieldReader countFields(tail.substr(semicolon + 1));
    if (!(countFields.whitespace() && countFields.digits(block.count) && countFields.atEnd())) {
        return false;
    }
    std::string_view path = tail.substr(0, semicolon);
    while (!path.empty() && quorvane::formats::common::LineFieldReader::isWhitespace(path.back())) {
        path.remove_suffix(1);
    }
    block.path = path;
    return !path.empty() && std::none_of(path.begin(), path.end(), quorvane::formats::common::LineFieldReader::isWhitespace);
}

}  // namespace

/** Reads the lines of one report, text after text; each text ends where a line ends. */
class IecCoverageReportParser::ReportLines {
public:
    explicit ReportLines(CoverageInfoRetriever& retriever) : recorder_(retriever) {}

    void read(std::string_view text);

private:
    quorvane::formats::common::ExecutedBlockRecorder recorder_;
    std::size_t lineNumber_ = 0;
    std::string path_;
};

void IecCoverageReportParser::ReportLines::read(std::string_view text) {
    for (std::string_view rawLine : LineSplitter(text)) {
        ++lineNumber_;
        std::string_view line = quorvane::formats::common::ReportLines::trimControlsAndBlanks(rawLine);
        if (lineNumber_ == 1 || StringUtils::isEmpty(line) || line.starts_with("md5")) {
            continue;
        }
        BlockLine block;
        if (!readBlockLine(line, block)) {
            logger().warn("Could not parse line {} which is not in expected format!", lineNumber_);
            continue;
        }
        path_.assign(block.path);
        std::replace(path_.begin(), path_.end(), '\\', '/');
        recorder_.addExecutedBlock(path_, block.startLine, block.endLine, block.count, lineNumber_);
    }
}

void IecCoverageReportParser::parseCoverageReport(std::string_view reportContent, CoverageInfoRetriever& retriever) {
    ReportLines(retriever).read(reportContent);
}

void IecCoverageReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                        CoverageInfoRetriever& retriever) {
    // Every piece ends right after a line feed, so no line end is split between pieces.
    ReportLines lines(retriever);
    report.forEachPiece([&lines](std::string_view piece) { lines.read(piece); });
}

}  // namespace quorvane::formats::iec
