#include "formats/lcov/LcovReportHandler.hpp"

#include <limits>

#include <spdlog/logger.h>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "formats/common/ReportLines.hpp"
#include "formats/lcov/LcovRecordScanner.hpp"
#include "foundation/logging/NamedLogger.hpp"
#include "foundation/text/DecimalNumberParser.hpp"

namespace quorvane::formats::lcov {

using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::ENumberParseStatus;
using quorvane::formats::common::ReportLineNumbers;

namespace {

constexpr std::string_view SF_PREFIX = "SF:";
constexpr std::string_view DA_PREFIX = "DA:";
constexpr std::string_view BRDA_PREFIX = "BRDA:";
constexpr std::string_view END_OF_RECORD = "end_of_record";
constexpr std::string_view LINE_NUMBER = "line number";
constexpr std::string_view EXECUTION_COUNT = "execution count";

constexpr auto& handlerLogger = quorvane::foundation::logging::namedLogger<"quorvane.reportparser.lcov.LcovReportHandler">;

[[noreturn]] void failInteger(std::string_view name, std::size_t lineNumber, const std::string& reason) {
    throw ReportParserException("Parser error. Expected integer for " + std::string(name) + " in line " +
                                std::to_string(lineNumber) + ". " + reason);
}

/** The field up to the next comma, and the rest after that comma; no comma leaves no rest. */
struct Field {
    std::string_view text;
    std::string_view rest;
    bool hasRest;
};

Field nextField(std::string_view text) {
    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return {text, {}, false};
    }
    return {text.substr(0, comma), text.substr(comma + 1), true};
}

[[noreturn]] void failMissingField(std::string_view name, std::size_t lineNumber) {
    failInteger(name, lineNumber, "The record ends before this field.");
}

}  // namespace

void LcovReportHandler::handleText(std::string_view text) {
    const char* position = text.data();
    const char* const end = position + text.size();
    while (position != end) {
        position = processNextLine(position, end, nextLineNumber_++);
    }
}

const char* LcovReportHandler::processNextLine(const char* start, const char* end, std::size_t lineNumber) {
    // Plain line and branch records take the fast path; everything else, and every record
    // that the fast path declines, the general one.
    if (hasCurrentFile_ && end - start > 5) {
        int line = 0;
        bool positive = false;
        if (start[0] == 'D' && start[1] == 'A' && start[2] == ':') {
            if (const char* next = LcovRecordScanner::scanLineRecord(start + DA_PREFIX.size(), end, line, positive)) {
                addLine(line, positive);
                return next;
            }
        } else if (start[0] == 'B' && std::string_view(start, BRDA_PREFIX.size()) == BRDA_PREFIX) {
            if (const char* next = LcovRecordScanner::scanBranchRecord(start + BRDA_PREFIX.size(), end, line, positive)) {
                currentRecord_.addBranch(line, positive);
                return next;
            }
        }
    }
    quorvane::formats::common::ReportLines::Line line = quorvane::formats::common::ReportLines::lineEndingInLineFeed(start, end);
    processLine(line.content, lineNumber);
    return line.next;
}

void LcovReportHandler::processLine(std::string_view line, std::size_t lineNumber) {
    if (line.starts_with(SF_PREFIX)) {
        processFileName(line.substr(SF_PREFIX.size()));
    } else if (line.starts_with(DA_PREFIX)) {
        processCoverageInfoLine(line.substr(DA_PREFIX.size()), lineNumber);
    } else if (line.starts_with(BRDA_PREFIX)) {
        processBranchCoverageInfoLine(line.substr(BRDA_PREFIX.size()), lineNumber);
    } else if (line == END_OF_RECORD) {
        finishFileRecordLines();
    }
}

void LcovReportHandler::processFileName(std::string_view path) {
    finishFileRecordLines();
    if (path.starts_with("./")) {
        path.remove_prefix(2);
    }
    hasCurrentFile_ = true;
    currentFile_.assign(path);
    currentLineCoverageInfo_ = nullptr;
    currentRecord_.clear();
}

void LcovReportHandler::processCoverageInfoLine(std::string_view fields, std::size_t lineNumber) {
    requireCurrentFile(lineNumber);
    Field lineField = nextField(fields);
    int line = parseLineNumber(lineField.text, lineNumber);
    if (!lineField.hasRest) {
        failMissingField(EXECUTION_COUNT, lineNumber);
    }
    // A third field (a checksum) is ignored.
    addLine(line, parseExecutionCount(nextField(lineField.rest).text, lineNumber) >= 1);
}

void LcovReportHandler::addLine(int line, bool executed) {
    if (currentLineCoverageInfo_ == nullptr) {
        currentLineCoverageInfo_ = &lineCoverageInfoRetriever_.getOrCreateLineCoverageInfo(currentFile_);
    }
    currentRecord_.addLine(line, executed);
}

void LcovReportHandler::processBranchCoverageInfoLine(std::string_view fields, std::size_t lineNumber) {
    requireCurrentFile(lineNumber);
    Field lineField = nextField(fields);
    int line = parseLineNumber(lineField.text, lineNumber);
    Field blockField = nextField(lineField.rest);
    Field branchField = nextField(blockField.rest);
    if (!lineField.hasRest || !blockField.hasRest || !branchField.hasRest) {
        failMissingField(EXECUTION_COUNT, lineNumber);
    }
    // The taken count runs to the line end; "-" (the block never ran) reads as 0.
    std::int64_t taken = parseExecutionCount(branchField.rest, lineNumber);
    currentRecord_.addBranch(line, taken >= 1);
}

void LcovReportHandler::requireCurrentFile(std::size_t lineNumber) const {
    if (!hasCurrentFile_) {
        throw ReportParserException("Parse error. No file for coverage info in line " + std::to_string(lineNumber));
    }
}

void LcovReportHandler::finishFileRecordLines() {
    if (currentLineCoverageInfo_ != nullptr && currentRecord_.hasPendingLines()) {
        currentRecord_.flushLinesInto(*currentLineCoverageInfo_);
    }
}

int LcovReportHandler::parseLineNumber(std::string_view text, std::size_t lineNumber) {
    if (text == "-") {
        return 0;
    }
    std::int64_t value = 0;
    ENumberParseStatus status = DecimalNumberParser::parse(text, value);
    if (status == ENumberParseStatus::NOT_A_NUMBER) {
        failInteger(LINE_NUMBER, lineNumber, DecimalNumberParser::quoteForMessage(text) + " is not an integer.");
    }
    if (status == ENumberParseStatus::OUT_OF_RANGE) {
        ReportLineNumbers::throwOutOfRange(text, ReportLineNumbers::reportLinePlace(lineNumber));
    }
    return ReportLineNumbers::checked(value, ReportLineNumbers::reportLinePlace(lineNumber));
}

std::int64_t LcovReportHandler::parseExecutionCount(std::string_view text, std::size_t lineNumber) {
    if (text == "-") {
        return 0;
    }
    std::int64_t value = 0;
    ENumberParseStatus status = DecimalNumberParser::parse(text, value);
    if (status == ENumberParseStatus::NOT_A_NUMBER) {
        failInteger(EXECUTION_COUNT, lineNumber,
                    DecimalNumberParser::quoteForMessage(text) + " is not an integer.");
    }
    if (status == ENumberParseStatus::OUT_OF_RANGE) {
        handlerLogger().error(
            "The {} in line {} is larger than the supported range. This indicates memory corruption in the "
            "tested application. The count is set to 0.",
            EXECUTION_COUNT, lineNumber);
        return 0;
    }
    return value;
}

}  // namespace quorvane::formats::lcov
