#include "reportparser/parser/SimpleCoverageReportParser.hpp"

#include <re2/re2.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/sourcecode/coverage/ELineCoverage.hpp"
#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/string/LineSplitter.hpp"
#include "lib/commons/string/StringUtils.hpp"

namespace quorvane::reportparser::parser {

namespace {

using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
using halvenot::engine::sourcecode::coverage::ELineCoverage;
using halvenot::lib::commons::error::NumberFormatException;
using halvenot::lib::commons::string::LineSplitter;
using halvenot::lib::commons::string::StringUtils;

const RE2& methodAccurateAnnotationPattern() {
    static const RE2 METHOD_ACCURATE_ANNOTATION_PATTERN(R"(^# isMethodAccurate\s*=\s*true$)");
    return METHOD_ACCURATE_ANNOTATION_PATTERN;
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Empty text must be refused: otherwise "-5" or "5-" would pass as a range with an empty end and
// fail later in parseInt32. Length is not checked, so a digit run too big for 32 bits counts as a
// number here and makes parseInt32 throw.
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

/** A run of ASCII digits as a signed 32-bit number; larger values are a NumberFormatException. */
int parseLineNumber(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) {
            throw NumberFormatException("For input string: \"" + std::string(digits) + "\"");
        }
    }
    return static_cast<int>(value);
}

// Both views point into the matched line and are valid only as long as its text is.
struct NumberedLines {
    std::string_view first;
    std::string_view last;
};

/** "12" or "3-7" (ASCII digits, no blanks), the whole line; nothing for any other text. */
std::optional<NumberedLines> matchLineOrRange(std::string_view line) {
    if (isNumber(line)) {
        return NumberedLines{line, line};
    }
    // Only the first dash splits the text, so "3-7" gives 3 and 7, while "3-7-9" leaves "7-9" as
    // the end, which is no number. A path such as "src/my-file.c" is split as well but fails on
    // "src/my", so it is no match.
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

/** Strips the characters up to U+0020 from both ends. */
std::string_view trimControlCharactersAndSpaces(std::string_view line) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && static_cast<unsigned char>(line[begin]) <= 0x20) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(line[end - 1]) <= 0x20) {
        --end;
    }
    return line.substr(begin, end - begin);
}

}  // namespace

void SimpleCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                     CoverageInfoRetriever& retriever) {
    currentCoverage_ = nullptr;
    isMethodAccurate_ = false;
    std::size_t lineIndex = 0;
    for (std::string_view rawLine : LineSplitter(reportContent)) {
        std::string_view line = trimControlCharactersAndSpaces(rawLine);
        // What is left starts above U+0020: an ASCII start is no white space, so only a
        // line starting with a multi-byte character can still be blank.
        bool blank = line.empty() || (static_cast<unsigned char>(line.front()) >= 0x80 && StringUtils::isEmpty(line));
        if (!blank) {
            parseLine(retriever, lineIndex, line);
        }
        ++lineIndex;
    }
}

void SimpleCoverageReportParser::parseLine(CoverageInfoRetriever& retriever, std::size_t lineIndex, std::string_view line) {
    if (auto numbered = matchLineOrRange(line)) {
        addLineCoverage(lineIndex, line, parseLineNumber(numbered->first), parseLineNumber(numbered->last));
        return;
    }
    if (line.front() == '#') {
        if (RE2::FullMatch(line, methodAccurateAnnotationPattern())) {
            isMethodAccurate_ = true;
        }
        return;
    }
    currentCoverage_ = &retriever.getOrCreateLineCoverageInfo(std::string(line));
}

void SimpleCoverageReportParser::addLineCoverage(std::size_t lineIndex, std::string_view line, int firstLine, int lastLine) {
    if (currentCoverage_ == nullptr) {
        logger().error("Found line number without preceding file path in line {}: {}. Ignoring this line",
                       lineIndex + 1, line);
        return;
    }
    currentCoverage_->addRangeCoverage(firstLine, lastLine, ELineCoverage::FULLY_COVERED);
}

}  // namespace quorvane::reportparser::parser
