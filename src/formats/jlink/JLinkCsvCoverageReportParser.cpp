#include "formats/jlink/JLinkCsvCoverageReportParser.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include <spdlog/logger.h>

#include "model/ELineCoverage.hpp"
#include "model/LineCoverageInfo.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "formats/ReportParserException.hpp"
#include "formats/jlink/CsvReaderException.hpp"
#include "foundation/text/DecimalNumberParser.hpp"

namespace quorvane::formats::jlink {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;
using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::ENumberParseStatus;
using Row = CsvRowReader::Row;

const JLinkCsvCoverageReportParser::CellConversions JLinkCsvCoverageReportParser::SOURCE_LINE_PROCESSORS = {
    ECellConversion::OPTIONAL_TEXT,  ECellConversion::REQUIRED_INT32, ECellConversion::REQUIRED_TEXT,
    ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64,
    ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64, ECellConversion::REQUIRED_INT64,
};

const JLinkCsvCoverageReportParser::CellConversions JLinkCsvCoverageReportParser::FUNCTION_PROCESSORS = {
    ECellConversion::REQUIRED_TEXT,  ECellConversion::REQUIRED_INT32, ECellConversion::REQUIRED_TEXT,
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
        if (conversion == ECellConversion::OPTIONAL_TEXT) {
            return;
        }
        if (!cell) {
            throw cellError(column, rowNumber, "must not be empty");
        }
        if (conversion == ECellConversion::REQUIRED_INT32) {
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

void JLinkCsvCoverageReportParser::parseCoverageReport(std::string_view reportContent,
                                                       CoverageInfoRetriever& retriever) {
    try {
        CsvRowReader reader(reportContent);
        Row header;
        reader.readRow(header);
        if (headerMentions(header, getHeaderName(EJlinkCsvHeaderConstants::EXECUTABLE_SOURCE_LINES_COVERED))) {
            parseCsv(reader, header, SOURCE_LINE_PROCESSORS, EJlinkCsvHeaderConstants::EXECUTABLE_SOURCE_LINES_COVERED,
                     retriever);
        } else if (headerMentions(header, getHeaderName(EJlinkCsvHeaderConstants::INSTRUCTIONS_COVERED))) {
            parseCsv(reader, header, FUNCTION_PROCESSORS, EJlinkCsvHeaderConstants::INSTRUCTIONS_COVERED, retriever);
        } else {
            logger().error(
                "Could not parse report in unsupported format. Quorvane can only parse Function and Source Line "
                "Ozone coverage reports.");
        }
    } catch (const quorvane::foundation::errors::IOException& e) {
        logger().error("Could not parse coverage report.");
        throw ReportParserException::fromCause(e);
    }
}

void JLinkCsvCoverageReportParser::parseCsv(CsvRowReader& reader, const Row& header,
                                            const CellConversions& conversions,
                                            EJlinkCsvHeaderConstants coverageColumn,
                                            CoverageInfoRetriever& retriever) {
    const std::optional<std::size_t> countColumn = findCountColumn(header, conversions, getHeaderName(coverageColumn));
    RowConverter converter(header, conversions);
    // Rows of one file follow each other: its coverage is looked up once per run of rows.
    std::string currentPath;
    LineCoverageInfo* currentInfo = nullptr;
    Row row;
    while (reader.readRow(row)) {
        converter.convert(row, reader.getRowNumber());
        const std::optional<std::string>& path = row[PATH_COLUMN];
        if (!path || path->empty()) {
            logger().info("No path defined in current coverage line {}. Skipping.", reader.getRowNumber());
            continue;
        }
        if (!countColumn) {
            throw ReportParserException("Row " + std::to_string(reader.getRowNumber()) +
                                        " has no execution count: no column of counts is headed '" +
                                        std::string(getHeaderName(coverageColumn)) + "'");
        }
        if (currentInfo == nullptr || currentPath != *path) {
            currentInfo = &retriever.getOrCreateLineCoverageInfo(*path);
            currentPath = *path;
        }
        auto line = static_cast<int>(converter.integer(LINE_COLUMN));
        ELineCoverage coverage =
            converter.integer(*countColumn) < 1 ? ELineCoverage::NOT_COVERED : ELineCoverage::FULLY_COVERED;
        currentInfo->addLineCoverage(line, coverage);
    }
}

}  // namespace quorvane::formats::jlink
