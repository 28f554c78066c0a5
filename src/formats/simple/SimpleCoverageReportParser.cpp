#include "formats/simple/SimpleCoverageReportParser.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "formats/common/LineCoverageUtils.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "formats/common/ReportLines.hpp"
#include "foundation/text/DecimalNumberParser.hpp"
#include "foundation/text/LinePattern.hpp"
#include "foundation/text/LineSplitter.hpp"
#include "foundation/text/StringUtils.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::formats::simple {

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::ELineCoverage;
using quorvane::foundation::text::LineSplitter;
using quorvane::foundation::text::StringUtils;
using quorvane::foundation::text::DecimalNumberParser;
using quorvane::formats::common::LineCoverageUtils;
using quorvane::foundation::text::LinePattern;
using quorvane::formats::common::ReportFilePieces;
using quorvane::formats::common::ReportLineNumbers;
using quorvane::formats::common::ReportLines;

const LinePattern& methodAccurateAnnotationPattern() {
    static const LinePattern METHOD_ACCURATE_ANNOTATION_PATTERN(R"(^# isMethodAccurate\s*=\s*true$)",
                                                                LinePattern::ECharacterClasses::TEXT);
    return METHOD_ACCURATE_ANNOTATION_PATTERN;
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNumber(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!isAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

struct NumberedLines {
    std::string_view first;
    std::string_view last;
};

/** "12" or "3-7" (ASCII digits, no blanks), the whole line; nothing for any other text. */
std::optional<NumberedLines> matchLineOrRange(std::string_view line) {
    if (isNumber(line)) {
        return NumberedLines{line, line};
    }
    std::size_t dash = line.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view first = line.substr(0, dash);
    std::string_view last = line.substr(dash + 1);
    if (!isNumber(first) || !isNumber(last)) {
        return std::nullopt;
    }
    return NumberedLines{first, last};
}

}  // namespace

void SimpleCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                     CoverageInfoRetriever& retriever) {
    startReport();
    std::size_t lineIndex = 0;
    parseLines(retriever, reportContent, lineIndex);
}

void SimpleCoverageReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                           CoverageInfoRetriever& retriever) {
    startReport();
    std::size_t lineIndex = 0;
    // Every piece ends right after a line feed, so no line end is split between pieces.
    report.forEachPiece([&](std::string_view piece) { parseLines(retriever, piece, lineIndex); });
}

void SimpleCoverageReportParser::startReport() {
    currentCoverage_ = nullptr;
    onlyFullyCovered_ = nullptr;
    isMethodAccurate_ = false;
}

void SimpleCoverageReportParser::parseLines(CoverageInfoRetriever& retriever, std::string_view text,
                                            std::size_t& lineIndex) {
    const char* at = text.data();
    const char* end = at + text.size();
    while (at != end) {
        // Most lines are "12" or "3-7" ended by a line feed: read in place, without a split first.
        if (const char* next = parseNumberedLine(at, end, lineIndex)) {
            at = next;
            ++lineIndex;
            continue;
        }
        LineSplitter splitter(std::string_view(at, static_cast<std::size_t>(end - at)));
        std::string_view rawLine = *splitter.next();
        at = rawLine.data() + rawLine.size();
        if (at != end) {
            // Past the terminator: CR LF, CR, LF or NEL (C2 85).
            at += *at == '\r' ? (at + 1 != end && at[1] == '\n' ? 2 : 1) : *at == '\n' ? 1 : 2;
        }
        std::string_view line = ReportLines::trimControlsAndBlanks(rawLine);
        // What is left starts above U+0020: an ASCII start is no white space, so only a
        // line starting with a multi-byte character can still be blank.
        bool blank = line.empty() || (static_cast<unsigned char>(line.front()) >= 0x80 && StringUtils::isEmpty(line));
        if (!blank) {
            parseLine(retriever, lineIndex, line);
        }
        ++lineIndex;
    }
}

const char* SimpleCoverageReportParser::parseNumberedLine(const char* at, const char* end, std::size_t lineIndex) {
    // A number beyond an int, or of more digits than the short scan reads, takes the general way.
    auto number = [&](const char*& p, int& value) {
        std::int64_t read = 0;
        if (!DecimalNumberParser::scanShortUnsignedByByte(p, end, read) || read > std::numeric_limits<int>::max()) {
            return false;
        }
        value = static_cast<int>(read);
        return true;
    };
    const char* p = at;
    int first = 0;
    int last = 0;
    if (!number(p, first)) {
        return nullptr;
    }
    last = first;
    if (p != end && *p == '-') {
        ++p;
        if (!number(p, last)) {
            return nullptr;
        }
    }
    if (p != end && *p != '\n') {
        return nullptr;
    }
    addLineCoverage(lineIndex, std::string_view(at, static_cast<std::size_t>(p - at)), first, last);
    return p == end ? p : p + 1;
}

void SimpleCoverageReportParser::parseLine(CoverageInfoRetriever& retriever, std::size_t lineIndex, std::string_view line) {
    if (auto numbered = matchLineOrRange(line)) {
        const std::string place = ReportLineNumbers::reportLinePlace(lineIndex + 1);
        addLineCoverage(lineIndex, line, ReportLineNumbers::parse(numbered->first, place),
                        ReportLineNumbers::parse(numbered->last, place));
        return;
    }
    if (line.front() == '#') {
        if (methodAccurateAnnotationPattern().matches(line)) {
            isMethodAccurate_ = true;
        }
        return;
    }
    currentCoverage_ = &retriever.getOrCreateLineCoverageInfo(line);
    // This parser only adds fully covered lines, so a file without partially covered or
    // uncovered lines keeps none while it is read: its ranges go straight into one set.
    onlyFullyCovered_ = currentCoverage_->getPartiallyCoveredLines().isEmpty() &&
                                currentCoverage_->getUncoveredLines().isEmpty()
                            ? &currentCoverage_->getFullyCoveredLines()
                            : nullptr;
}

void SimpleCoverageReportParser::addLineCoverage(std::size_t lineIndex, std::string_view line, int firstLine, int lastLine) {
    if (currentCoverage_ == nullptr) {
        logger().error("Found line number without preceding file path in line {}: {}. Ignoring this line",
                       lineIndex + 1, line);
        return;
    }
    if (onlyFullyCovered_ != nullptr && firstLine <= lastLine) {
        onlyFullyCovered_->addRange(firstLine, lastLine);
        return;
    }
    LineCoverageUtils::addLineRange(*currentCoverage_, firstLine, lastLine, ELineCoverage::FULLY_COVERED);
}

}  // namespace quorvane::formats::simple
