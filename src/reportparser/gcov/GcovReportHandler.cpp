/*
 * Walks a gcov text line by line and records a verdict for source lines that hold code. A line is
 * split at its first two colons, and its middle field decides its role: not a number means skip, 0
 * means header, anything higher is a source line. A "Source:" header selects the coverage object
 * that later source lines write to, so it must come first. For an executed line the code looks
 * ahead at the branch lines below it before choosing the verdict.
 */
#include "reportparser/gcov/GcovReportHandler.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/core/HalvenotException.hpp"
#include "lib/commons/string/StringUtils.hpp"
#include "reportparser/ReportParserException.hpp"
#include "reportparser/utils/DecimalNumberParser.hpp"
#include "reportparser/utils/LinePattern.hpp"
#include "reportparser/utils/ReportLines.hpp"

namespace quorvane::reportparser::gcov {

using halvenot::engine::sourcecode::coverage::ELineCoverage;
using halvenot::lib::commons::string::StringUtils;
using utils::DecimalNumberParser;
using utils::ENumberParseStatus;

namespace {

constexpr std::string_view SOURCE_HEADER = "Source:";

// The pattern is built once, on first use, and shared by later calls.
const utils::LinePattern& branchTakenPattern() {
    static const utils::LinePattern PATTERN("taken (\\d+)");
    return PATTERN;
}

// Views into the report text, valid only as long as that text lives.
struct GcovFields {
    std::string_view count;
    std::string_view lineNumber;
    std::string_view rest;
};

/** The three ":"-separated fields; false for lines with fewer than two colons. */
bool splitFields(std::string_view line, GcovFields& fields) {
    std::size_t first = line.find(':');
    if (first == std::string_view::npos) {
        return false;
    }
    std::size_t second = line.find(':', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    // Later colons stay in the last field: "5: 12:a ? b : c;" gives "5", " 12" and "a ? b : c;".
    fields = {line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)};
    return true;
}

/** Whether a branch line says the branch was taken; a count beyond 64 bits was taken too. */
bool isTakenBranch(std::string_view branchLine) {
    std::array<std::string_view, 1> digits;
    if (!branchTakenPattern().find(branchLine, digits)) {
        return false;  // "never executed"
    }
    std::int64_t taken = 0;
    ENumberParseStatus status = DecimalNumberParser::parse(digits[0], taken);
    // The pattern captures digits without a sign, so an overflow can only be a large count. "taken
    // 80%" yields 80 and counts as taken, "taken 0%" does not.
    return status == ENumberParseStatus::OUT_OF_RANGE || (status == ENumberParseStatus::OK && taken >= 1);
}

}  // namespace

void GcovReportHandler::handleReport(std::string_view text) {
    std::vector<std::string_view> lines = StringUtils::splitLinesAsList(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        GcovFields fields;
        if (!splitFields(lines[index], fields)) {
            continue;  // function summaries, branch and call lines, separators, template names
        }
        std::string_view lineNumberText = utils::ReportLines::trimControlsAndBlanks(fields.lineNumber);
        std::int64_t lineNumber = 0;
        ENumberParseStatus status = DecimalNumberParser::parse(lineNumberText, lineNumber);
        if (status == ENumberParseStatus::NOT_A_NUMBER) {
            continue;  // for example the block lines of "gcov -a"
        }
        // This check must precede the narrowing to int below, which would otherwise turn a huge
        // number into some other line.
        if (status == ENumberParseStatus::OUT_OF_RANGE || lineNumber < 0 ||
            lineNumber > std::numeric_limits<int>::max()) {
            throw ReportParserException("Parser error. The line number " +
                                        DecimalNumberParser::quoteForMessage(lineNumberText) + " in line " +
                                        std::to_string(index + 1) + " is outside the line range 0 to 2147483647.");
        }
        if (lineNumber == 0) {
            if (fields.rest.starts_with(SOURCE_HEADER)) {
                // The selection holds until the next "Source:" header, so one text can cover
                // several files.
                currentCoverageInfo_ = &lineCoverageInfoRetriever_.getOrCreateLineCoverageInfo(
                    std::string(StringUtils::stripPrefix(fields.rest, SOURCE_HEADER)));
            }
            continue;  // other headers name the graph and data files or count runs
        }
        if (currentCoverageInfo_ == nullptr) {
            throw halvenot::engine::core::core::HalvenotException("Missing 'Source:' at start of file!");
        }
        // The whole list and the index go along so that the branch lines that follow can be read;
        // the loop here still visits them afterwards and skips them.
        updateCoverageInfo(utils::ReportLines::trimControlsAndBlanks(fields.count), static_cast<int>(lineNumber),
                           lines, index);
    }
}

void GcovReportHandler::updateCoverageInfo(std::string_view countText, int lineNumber,
                                           const std::vector<std::string_view>& lines, std::size_t index) {
    if (countText == "-") {
        return;  // no code on the line
    }
    // "#####" never ran; "=====" never ran and is reachable only by an exceptional path.
    if (countText.starts_with('#') || countText.starts_with('=')) {
        currentCoverageInfo_->addLineCoverage(lineNumber, ELineCoverage::NOT_COVERED);
        return;
    }
    // From here the line counts as executed; the number in the count field is not read.
    std::size_t taken = 0;
    std::size_t notTaken = 0;
    // The branch lines of a source line follow it directly, possibly mixed with call lines, so the
    // first line of another sort ends the search.
    for (std::size_t next = index + 1; next < lines.size(); ++next) {
        std::string_view line = lines[next];
        if (line.starts_with("call")) {
            continue;
        }
        if (!line.starts_with("branch")) {
            break;
        }
        ++(isTakenBranch(line) ? taken : notTaken);
    }
    // One branch "taken 5" and one "taken 0" give 1 and 1, hence partially covered. Without branch
    // lines both counts stay 0 and the line is fully covered.
    currentCoverageInfo_->addLineCoverage(
        lineNumber, taken >= 1 && notTaken >= 1 ? ELineCoverage::PARTIALLY_COVERED : ELineCoverage::FULLY_COVERED);
}

}  // namespace quorvane::reportparser::gcov
