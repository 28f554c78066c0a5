#include "formats/xcode/XcodeCoverageReportParser.hpp"

#include <spdlog/logger.h>

#include "formats/common/LineFieldReader.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "formats/common/ReportLines.hpp"
#include "foundation/text/DecimalNumberParser.hpp"
#include "foundation/text/LineSplitter.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::formats::xcode {

using quorvane::foundation::text::LineSplitter;
using quorvane::foundation::text::StringUtils;
using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::ENumberParseStatus;

namespace {

bool isCountCharacter(char character) {
    return character == '*' || quorvane::formats::common::LineFieldReader::isDigit(character);
}

/**
 * Reads a count line, "    12: 5" or "    12: 5 [" (opening a composite statement), as the
 * whole line: white space, the line number (maybe empty), ":", white space, the count of
 * digits and "*" (maybe empty), white space and an optional "[".
 */
bool readExecutionCountLine(std::string_view line, std::string_view& lineNumber, std::string_view& count) {
    quorvane::formats::common::LineFieldReader fields(line);
    if (!(fields.whitespace() && fields.digits(lineNumber, 0) && fields.byte(':') && fields.whitespace())) {
        return false;
    }
    count = fields.takeWhile(isCountCharacter);
    return fields.whitespace() && fields.optionalByte('[') && fields.atEnd();
}

/** Reads a sub-range line, "(column, length, count)" with one blank after each comma, numbers maybe empty. */
bool readSubRangeLine(std::string_view line, std::string_view& count) {
    quorvane::formats::common::LineFieldReader fields(line);
    std::string_view ignored;
    return fields.byte('(') && fields.digits(ignored, 0) && fields.byte(',') && fields.oneWhitespace() &&
           fields.digits(ignored, 0) && fields.byte(',') && fields.oneWhitespace() && fields.digits(count, 0) &&
           fields.byte(')') && fields.atEnd();
}

constexpr std::string_view NOT_EXECUTABLE = "*";

}  // namespace

void XcodeCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                    CoverageInfoRetriever& retriever) {
    startReport();
    processReportLines(reportContent, retriever);
    possiblyLogAndResetIgnoredCompositeStatementsForFile();
}

void XcodeCoverageReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                          CoverageInfoRetriever& retriever) {
    startReport();
    // Every piece ends right after a line feed, so no line end is split between pieces.
    report.forEachPiece([&](std::string_view piece) { processReportLines(piece, retriever); });
    possiblyLogAndResetIgnoredCompositeStatementsForFile();
}

void XcodeCoverageReportParser::startReport() {
    // Another call may come with another registry, even one at the same address.
    cachedRetriever_ = nullptr;
    cachedCoverageInfo_ = nullptr;
    reportLineNumber_ = 0;
}

void XcodeCoverageReportParser::processReportLines(std::string_view text, CoverageInfoRetriever& retriever) {
    for (std::string_view line : LineSplitter(text)) {
        ++reportLineNumber_;
        processReportLine(line, retriever);
    }
}

void XcodeCoverageReportParser::processReportLine(std::string_view line, CoverageInfoRetriever& retriever) {
    if (StringUtils::isEmpty(line)) {
        return;
    }
    std::string_view lineNumber;
    std::string_view count;
    if (readExecutionCountLine(line, lineNumber, count)) {
        processExecutionCountLine(line, lineNumber, count, retriever);
    } else if (quorvane::formats::common::ReportLines::trimControlsAndBlanks(line) == "]") {
        processSubRangesEndLine(retriever);
    } else if (isInCompositeStatement()) {
        processSubRangeLine(line);
    } else {
        processFileHeader(line, retriever);
    }
}

void XcodeCoverageReportParser::processExecutionCountLine(std::string_view line, std::string_view lineNumberText,
                                                          std::string_view countText,
                                                          CoverageInfoRetriever& retriever) {
    int lineNumber = parseLineNumber(lineNumberText);
    if (lineNumber == -1) {
        logger().error("Could not parse line number '{}'; the line is ignored", lineNumberText);
        return;
    }
    if (line.ends_with('[')) {
        compositeStatementLine_ = lineNumber;
    }
    if (countText == NOT_EXECUTABLE) {
        if (isInCompositeStatement()) {
            logger().debug("Composite statement information for line {} is ignored, as it is not executable",
                           lineNumber);
            ++ignoredCompositeStatementsLineCount_;
        }
        return;
    }
    std::int64_t count = parseExecutionCount(countText);
    if (count == -1) {
        logger().error("Could not parse execution count '{}' of line {}", countText, lineNumber);
    }
    ELineCoverage coverage = getLineCoverage(count);
    if (isInCompositeStatement()) {
        coverageForCompositeStatement_ = coverage;
    } else {
        recordLine(lineNumber, coverage, retriever);
    }
}

void XcodeCoverageReportParser::processSubRangeLine(std::string_view line) {
    std::string_view countText;
    if (!readSubRangeLine(line, countText)) {
        logger().error("Invalid sub-range line '{}' is ignored", line);
        return;
    }
    int count = 0;
    if (DecimalNumberParser::parse(countText, count) != ENumberParseStatus::OK) {
        logger().warn("Could not parse sub-range execution count '{}'; the line is ignored", countText);
        return;
    }
    if (count == 0 && coverageForCompositeStatement_ == ELineCoverage::FULLY_COVERED) {
        coverageForCompositeStatement_ = ELineCoverage::PARTIALLY_COVERED;
    }
}

void XcodeCoverageReportParser::processSubRangesEndLine(CoverageInfoRetriever& retriever) {
    if (coverageForCompositeStatement_.has_value()) {
        recordLine(compositeStatementLine_, *coverageForCompositeStatement_, retriever);
    }
    compositeStatementLine_ = -1;
    coverageForCompositeStatement_.reset();
}

void XcodeCoverageReportParser::processFileHeader(std::string_view line, CoverageInfoRetriever& retriever) {
    possiblyLogAndResetIgnoredCompositeStatementsForFile();
    std::string_view path = StringUtils::stripSuffix(quorvane::formats::common::ReportLines::trimControlsAndBlanks(line), ":");
    currentFile_.emplace(path);
    // A file without count lines is still listed.
    cachedCoverageInfo_ = &retriever.getOrCreateLineCoverageInfo(*currentFile_);
    cachedRetriever_ = &retriever;
}

void XcodeCoverageReportParser::possiblyLogAndResetIgnoredCompositeStatementsForFile() {
    if (currentFile_.has_value() && ignoredCompositeStatementsLineCount_ > 0) {
        logger().warn("Ignored composite statement coverage for {} lines with the not executable indicator in {}",
                      ignoredCompositeStatementsLineCount_, *currentFile_);
        ignoredCompositeStatementsLineCount_ = 0;
    }
}

void XcodeCoverageReportParser::recordLine(int line, ELineCoverage coverage, CoverageInfoRetriever& retriever) {
    // Count lines ahead of the first file header have no path to be recorded under.
    if (!currentFile_.has_value()) {
        return;
    }
    if (cachedRetriever_ != &retriever) {
        cachedCoverageInfo_ = &retriever.getOrCreateLineCoverageInfo(*currentFile_);
        cachedRetriever_ = &retriever;
    }
    cachedCoverageInfo_->addLineCoverage(line, coverage);
}

int XcodeCoverageReportParser::parseLineNumber(std::string_view text) const {
    if (text.empty()) {
        return -1;
    }
    return quorvane::formats::common::ReportLineNumbers::parseInReportLine(text, reportLineNumber_);
}

std::int64_t XcodeCoverageReportParser::parseExecutionCount(std::string_view text) {
    std::int64_t value = 0;
    return DecimalNumberParser::parse(text, value) == ENumberParseStatus::OK ? value : -1;
}

XcodeCoverageReportParser::ELineCoverage XcodeCoverageReportParser::getLineCoverage(std::int64_t count) {
    return count >= 1 ? ELineCoverage::FULLY_COVERED : ELineCoverage::NOT_COVERED;
}

}  // namespace quorvane::formats::xcode
