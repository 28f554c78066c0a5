#include "formats/gcov/GcovReportHandler.hpp"

#include <cstdint>
#include <limits>
#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "formats/common/ReportLines.hpp"
#include "foundation/errors/HalvenotException.hpp"
#include "foundation/text/DecimalNumberParser.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats::gcov {

using quorvane::model::ELineCoverage;
using quorvane::foundation::lines::CompactLines;
using quorvane::foundation::text::LineSplitter;
using quorvane::foundation::text::StringUtils;
using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::ENumberParseStatus;
using quorvane::formats::common::ReportLineNumbers;

namespace {

constexpr std::string_view SOURCE_HEADER = "Source:";

constexpr std::string_view TAKEN = "taken ";

/**
 * The digits after the first "taken " that digits follow (as the pattern "taken (\\d+)"
 * finds them), or nothing: "never executed" has none.
 */
std::string_view takenDigits(std::string_view branchLine) {
    for (std::size_t at = branchLine.find(TAKEN); at != std::string_view::npos; at = branchLine.find(TAKEN, at + 1)) {
        std::size_t first = at + TAKEN.size();
        std::size_t last = first;
        while (last < branchLine.size() && branchLine[last] >= '0' && branchLine[last] <= '9') {
            ++last;
        }
        if (last != first) {
            return branchLine.substr(first, last - first);
        }
    }
    return {};
}

struct GcovFields {
    std::string_view count;
    std::string_view lineNumber;
    std::string_view rest;
};

/** The three ":"-separated fields; false for lines with fewer than two colons. */
bool splitFields(std::string_view line, GcovFields& fields) {
    const char* const start = line.data();
    const char* const end = start + line.size();
    // The colons stand a few bytes in, nearer than a library search pays off.
    const char* first = StringUtils::findFirstByte<':'>(start, end);
    if (first == end) {
        return false;
    }
    const char* second = StringUtils::findFirstByte<':'>(first + 1, end);
    if (second == end) {
        return false;
    }
    fields = {std::string_view(start, static_cast<std::size_t>(first - start)),
              std::string_view(first + 1, static_cast<std::size_t>(second - first - 1)),
              std::string_view(second + 1, static_cast<std::size_t>(end - second - 1))};
    return true;
}

/** Whether a branch line says the branch was taken; a count beyond 64 bits was taken too. */
bool isTakenBranch(std::string_view branchLine) {
    std::string_view digits = takenDigits(branchLine);
    if (digits.empty()) {
        return false;  // "never executed"
    }
    std::int64_t taken = 0;
    ENumberParseStatus status = DecimalNumberParser::parse(digits, taken);
    return status == ENumberParseStatus::OUT_OF_RANGE || (status == ENumberParseStatus::OK && taken >= 1);
}

}  // namespace

void GcovReportHandler::handleReport(const Pieces& pieces) {
    // What was read before a fault stays in the registry.
    try {
        pieces([this](std::string_view piece) { handlePiece(piece); });
        handleLines(heldBack_);
    } catch (...) {
        mergePendingLines();
        throw;
    }
    mergePendingLines();
}

void GcovReportHandler::handlePiece(std::string_view piece) {
    std::string_view text = piece;
    if (!heldBack_.empty()) {
        heldBack_.append(piece);
        text = heldBack_;
    }
    // A count line reads the branch and call lines after it: the text from the last line
    // that is neither waits for the next piece, where they may go on.
    std::size_t lineEnd = text.size();
    while (lineEnd > 0) {
        std::size_t previousLineFeed = lineEnd < 2 ? std::string_view::npos : text.rfind('\n', lineEnd - 2);
        std::size_t lineStart = previousLineFeed == std::string_view::npos ? 0 : previousLineFeed + 1;
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineEnd = lineStart;
        if (!line.starts_with("call") && !line.starts_with("branch")) {
            break;
        }
    }
    handleLines(text.substr(0, lineEnd));
    std::string rest(text.substr(lineEnd));
    heldBack_ = std::move(rest);
}

void GcovReportHandler::handleLines(std::string_view text) {
    LineSplitter lines(text);
    while (lines.hasNext()) {
        std::string_view line = *lines.next();
        ++index_;
        GcovFields fields;
        if (!splitFields(line, fields)) {
            continue;  // function summaries, branch and call lines, separators, template names
        }
        std::string_view lineNumberText = quorvane::formats::common::ReportLines::trimControlsAndBlanks(fields.lineNumber);
        std::int64_t lineNumber = 0;
        const char* digitsEnd = lineNumberText.data();
        ENumberParseStatus status = ENumberParseStatus::OK;
        if (!DecimalNumberParser::scanShortUnsigned(digitsEnd, lineNumberText.data() + lineNumberText.size(),
                                                    lineNumber) ||
            digitsEnd != lineNumberText.data() + lineNumberText.size()) {
            status = DecimalNumberParser::parse(lineNumberText, lineNumber);
        }
        // A field that is no number is no source line: for example the block lines of "gcov -a".
        if (status == ENumberParseStatus::NOT_A_NUMBER) {
            continue;
        }
        if (status == ENumberParseStatus::OUT_OF_RANGE || lineNumber < 0 || lineNumber > ReportLineNumbers::LARGEST_LINE) {
            ReportLineNumbers::throwOutOfRange(lineNumberText, ReportLineNumbers::reportLinePlace(index_));
        }
        if (lineNumber == 0) {
            if (fields.rest.starts_with(SOURCE_HEADER)) {
                selectFile(StringUtils::stripPrefix(fields.rest, SOURCE_HEADER));
            }
            continue;  // other headers name the graph and data files or count runs
        }
        if (currentCoverageInfo_ == nullptr) {
            throw quorvane::foundation::errors::HalvenotException("Missing 'Source:' at start of file!");
        }
        updateCoverageInfo(quorvane::formats::common::ReportLines::trimControlsAndBlanks(fields.count), static_cast<int>(lineNumber),
                           lines);
    }
}

void GcovReportHandler::selectFile(std::string_view path) {
    mergePendingLines();
    currentCoverageInfo_ = &lineCoverageInfoRetriever_.getOrCreateLineCoverageInfo(std::string(path));
}

void GcovReportHandler::updateCoverageInfo(std::string_view countText, int lineNumber, LineSplitter following) {
    if (countText == "-") {
        return;  // no code on the line
    }
    std::size_t taken = 0;
    std::size_t notTaken = 0;
    // The prefixes hold no line terminator, so the rest of the text starts with one exactly
    // when the next line does; a line that ends the branches is not split here.
    for (;;) {
        std::string_view rest = following.remaining();
        if (rest.starts_with("call")) {
            following.next();
        } else if (rest.starts_with("branch")) {
            ++(isTakenBranch(*following.next()) ? taken : notTaken);
        } else {
            break;
        }
    }
    PendingLines& pending = taken + notTaken > 0 ? entriesWithBranches_ : entriesWithoutBranches_;
    // "#####" never ran; "=====" never ran and is reachable only by an exceptional path.
    if (countText.starts_with('#') || countText.starts_with('=')) {
        pending.notCovered.add(lineNumber);
    } else {
        (taken >= 1 && notTaken >= 1 ? pending.partiallyCovered : pending.fullyCovered).add(lineNumber);
    }
}

void GcovReportHandler::mergePendingLines() {
    if (currentCoverageInfo_ == nullptr) {
        return;
    }
    // gcov writes branch lines only under the instantiations of a template or inline copy,
    // never under the summed entry of the same line: where some entries of a line have
    // them, those alone tell the line's state.
    CompactLines linesWithBranches = entriesWithBranches_.fullyCovered.copy();
    linesWithBranches.addAll(entriesWithBranches_.partiallyCovered);
    linesWithBranches.addAll(entriesWithBranches_.notCovered);
    if (!linesWithBranches.isEmpty()) {
        entriesWithoutBranches_.fullyCovered.removeAll(linesWithBranches);
        entriesWithoutBranches_.partiallyCovered.removeAll(linesWithBranches);
        entriesWithoutBranches_.notCovered.removeAll(linesWithBranches);
    }
    auto merge = [this](CompactLines& lines, ELineCoverage coverage) {
        if (!lines.isEmpty()) {
            currentCoverageInfo_->addLineCoverage(lines, coverage);
            lines = CompactLines();
        }
    };
    for (PendingLines* pending : {&entriesWithBranches_, &entriesWithoutBranches_}) {
        merge(pending->fullyCovered, ELineCoverage::FULLY_COVERED);
        merge(pending->partiallyCovered, ELineCoverage::PARTIALLY_COVERED);
        merge(pending->notCovered, ELineCoverage::NOT_COVERED);
    }
}

}  // namespace quorvane::formats::gcov
