#include "formats/jlink/JLinkCsvCoverageReportParser.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include <spdlog/logger.h>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/common/ReportLineNumbers.hpp"
#include "formats/jlink/CsvReaderException.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/DecimalNumberParser.hpp"
#include "model/ELineCoverage.hpp"
#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::jlink {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;
using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::ENumberParseStatus;
using quorvane::formats::common::ReportFilePieces;
using Row = CsvRowReader::Row;

const JLinkCsvCoverageReportParser::CellConversions JLinkCsvCoverageReportParser::SOURCE_LINE_PROCESSORS = {
    ECellConversion::OPTIONAL_TEXT,  ECellConversion::REQUIRED_LINE, ECellConversion::TEXT,
    ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64,
    ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64,
};

const JLinkCsvCoverageReportParser::CellConversions JLinkCsvCoverageReportParser::FUNCTION_PROCESSORS = {
    ECellConversion::REQUIRED_TEXT,  ECellConversion::REQUIRED_LINE, ECellConversion::REQUIRED_TEXT,
    ECellConversion::OPTIONAL_TEXT,  ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64,
    ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64,
};

namespace {

constexpr std::size_t PATH_COLUMN = 0;
constexpr std::size_t LINE_COLUMN = 1;

/** An empty header cell names no column. */
bool namesColumn(const std::optional<std::string>& headerCell) { return headerCell && !headerCell->empty(); }

bool headerMentions(const Row& header, std::string_view text) {
    for (const auto& cell : header) {
        if (cell && cell->find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/**
 * Converts the cells of the data rows by the column table and checks that the rows fit it
 * and the header; integer cells are kept as numbers, text cells stay in the row.
 */
class RowConverter {
public:
    RowConverter(const Row& header, const JLinkCsvCoverageReportParser::CellConversions& conversions)
        : header_(header), conversions_(conversions) {}

    /** Checks the row (read as `rowNumber`) and converts its integer cells; a CsvReaderException otherwise. */
    void convert(const Row& row, std::size_t rowNumber) {
        if (!headerChecked_) {
            checkHeaderNamesEachColumnOnce(rowNumber);
            headerChecked_ = true;
        }
        if (row.size() != conversions_.size() || row.size() != header_.size()) {
            throw CsvReaderException("Row " + std::to_string(rowNumber) + " has " + std::to_string(row.size()) +
                                     " cells, but the header has " + std::to_string(header_.size()) +
                                     " and the report needs " + std::to_string(conversions_.size()));
        }
        for (std::size_t column = 0; column < row.size(); ++column) {
            convertCell(row[column], column, rowNumber);
        }
    }

    std::int64_t integer(std::size_t column) const { return integers_[column]; }

private:
    using ECellConversion = JLinkCsvCoverageReportParser::ECellConversion;

    void checkHeaderNamesEachColumnOnce(std::size_t rowNumber) const {
        std::unordered_set<std::string_view> names;
        for (const auto& cell : header_) {
            if (namesColumn(cell) && !names.insert(*cell).second) {
                throw CsvReaderException("Row " + std::to_string(rowNumber) + " cannot be read: the header names '" +
                                         *cell + "' twice");
            }
        }
    }

    void convertCell(const std::optional<std::string>& cell, std::size_t column, std::size_t rowNumber) {
        ECellConversion conversion = conversions_[column];
        if (conversion == ECellConversion::OPTIONAL_TEXT || conversion == ECellConversion::TEXT) {
            return;
        }
        if (!cell) {
            throw cellError(column, rowNumber, "must not be empty");
        }
        if (conversion == ECellConversion::REQUIRED_LINE &&
            quorvane::formats::common::ReportLineNumbers::isOutOfRange(*cell)) {
            quorvane::formats::common::ReportLineNumbers::throwOutOfRange(
                *cell, "in row " + std::to_string(rowNumber) + ", column " + std::to_string(column + 1) + " ('" +
                           header_[column].value_or("") + "')");
        }
        if (conversion == ECellConversion::REQUIRED_LINE) {
            std::int32_t value = 0;
            if (DecimalNumberParser::parse(*cell, value) != ENumberParseStatus::OK) {
                throw cellError(column, rowNumber,
                                "holds " + DecimalNumberParser::quoteForMessage(*cell) + ", not a 32-bit integer");
            }
            integers_[column] = value;
        } else if (conversion == ECellConversion::REQUIRED_INT64) {
            std::int64_t value = 0;
            if (DecimalNumberParser::parse(*cell, value) != ENumberParseStatus::OK) {
                throw cellError(column, rowNumber,
                                "holds " + DecimalNumberParser::quoteForMessage(*cell) + ", not a 64-bit integer");
            }
            integers_[column] = value;
        }
    }

    CsvReaderException cellError(std::size_t column, std::size_t rowNumber, const std::string& problem) const {
        return CsvReaderException("Row " + std::to_string(rowNumber) + ", column " + std::to_string(column + 1) +
                                  " ('" + header_[column].value_or("") + "') " + problem);
    }

    const Row& header_;
    const JLinkCsvCoverageReportParser::CellConversions& conversions_;
    std::array<std::int64_t, JLinkCsvCoverageReportParser::COLUMN_COUNT> integers_{};
    bool headerChecked_ = false;
};

/** The column holding the execution counts: the one whose header is exactly the text and that holds 64-bit integers. */
std::optional<std::size_t> findCountColumn(const Row& header,
                                           const JLinkCsvCoverageReportParser::CellConversions& conversions,
                                           std::string_view headerName) {
    for (std::size_t column = 0; column < header.size() && column < conversions.size(); ++column) {
        if (header[column] && *header[column] == headerName &&
            conversions[column] == JLinkCsvCoverageReportParser::ECellConversion::REQUIRED_INT64) {
            return column;
        }
    }
    return std::nullopt;
}

}  // namespace

/**
 * The state of one report: the header chooses the kind of report, every later row is
 * checked, converted and recorded as it comes.
 */
class JLinkCsvCoverageReportParser::ReportRows {
public:
    explicit ReportRows(CoverageInfoRetriever& retriever)
        : retriever_(retriever), reader_([this](Row& row) { take(row); }) {}

    void read(std::string_view piece) { reader_.read(piece); }

    void finish() {
        reader_.finish();
        if (!header_) {
            throwUnsupportedFormat();  // no row at all: an empty or blank file, or one of only a byte-order mark
        }
    }

private:
    void take(Row& row) {
        if (!header_) {
            chooseReportKind(row);
        } else {
            record(row);
        }
    }

    void chooseReportKind(Row& header) {
        // The export writes nine columns; fewer is another file, or one cut short.
        if (header.size() != COLUMN_COUNT) {
            throwUnsupportedFormat();
        }
        if (headerMentions(header, getHeaderName(EJlinkCsvHeaderConstants::EXECUTABLE_SOURCE_LINES_COVERED))) {
            conversions_ = &SOURCE_LINE_PROCESSORS;
            coverageColumn_ = EJlinkCsvHeaderConstants::EXECUTABLE_SOURCE_LINES_COVERED;
        } else if (headerMentions(header, getHeaderName(EJlinkCsvHeaderConstants::INSTRUCTIONS_COVERED))) {
            conversions_ = &FUNCTION_PROCESSORS;
            coverageColumn_ = EJlinkCsvHeaderConstants::INSTRUCTIONS_COVERED;
        } else {
            throwUnsupportedFormat();
        }
        header_ = std::move(header);
        countColumn_ = findCountColumn(*header_, *conversions_, getHeaderName(coverageColumn_));
        converter_.emplace(*header_, *conversions_);
    }

    [[noreturn]] static void throwUnsupportedFormat() {
        throw ReportParserException(
            "Could not parse report in unsupported format. Quorvane can only parse Function and Source Line Ozone "
            "coverage reports.");
    }

    void record(const Row& row) {
        const std::size_t rowNumber = reader_.getRowNumber();
        converter_->convert(row, rowNumber);
        const std::optional<std::string>& path = row[PATH_COLUMN];
        if (!path || path->empty()) {
            logger().info("No path defined in current coverage line {}. Skipping.", rowNumber);
            return;
        }
        if (!countColumn_) {
            throw ReportParserException("Row " + std::to_string(rowNumber) +
                                        " has no execution count: no column of counts is headed '" +
                                        std::string(getHeaderName(coverageColumn_)) + "'");
        }
        // Rows of one file follow each other: its coverage is looked up once per run of rows.
        if (currentInfo_ == nullptr || currentPath_ != *path) {
            currentInfo_ = &retriever_.getOrCreateLineCoverageInfo(*path);
            currentPath_ = *path;
        }
        auto line = static_cast<int>(converter_->integer(LINE_COLUMN));
        ELineCoverage coverage =
            converter_->integer(*countColumn_) < 1 ? ELineCoverage::NOT_COVERED : ELineCoverage::FULLY_COVERED;
        currentInfo_->addLineCoverage(line, coverage);
    }

    CoverageInfoRetriever& retriever_;
    CsvRowReader reader_;
    std::optional<Row> header_;
    const CellConversions* conversions_ = nullptr;
    EJlinkCsvHeaderConstants coverageColumn_ = EJlinkCsvHeaderConstants::EXECUTABLE_SOURCE_LINES_COVERED;
    std::optional<std::size_t> countColumn_;
    std::optional<RowConverter> converter_;
    std::string currentPath_;
    LineCoverageInfo* currentInfo_ = nullptr;
};

template <class Reading>
void JLinkCsvCoverageReportParser::readReport(CoverageInfoRetriever& retriever, Reading&& reading) {
    try {
        ReportRows rows(retriever);
        reading(rows);
        rows.finish();
    } catch (const quorvane::foundation::errors::IOException& e) {
        logger().error("Could not parse coverage report.");
        throw ReportParserException::fromCause(e);
    }
}

void JLinkCsvCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                       CoverageInfoRetriever& retriever) {
    readReport(retriever, [&](ReportRows& rows) { rows.read(reportContent); });
}

void JLinkCsvCoverageReportParser::parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                                             CoverageInfoRetriever& retriever) {
    readReport(retriever, [&](ReportRows& rows) {
        report.forEachPiece([&](std::string_view piece) { rows.read(piece); });
    });
}

}  // namespace quorvane::formats::jlink
