#pragma once

#include <array>
#include <string_view>

#include "formats/CoverageReportParserBase.hpp"
#include "formats/jlink/CsvRowReader.hpp"
#include "formats/jlink/EJlinkCsvHeaderConstants.hpp"

namespace quorvane::formats::jlink {

/**
 * Reads a coverage report that the Ozone debugger for J-Link probes exports as CSV: a
 * header row, then one row per source line (a source-line report, counted in "Executable
 * Source Lines Covered") or per function (a function report, counted in "Instructions
 * Covered"). The first column names the source file, the second the line; the line is
 * fully covered when the row's count is at least 1, else not covered. Rows are recorded
 * as they are read. Holds no state between reports.
 */
class JLinkCsvCoverageReportParser : public CoverageReportParserBase {
public:
    /** How a column's cells are converted; an empty unquoted cell is absent. */
    enum class ECellConversion {
        /** Text, or absent. */
        OPTIONAL_TEXT,
        /** Text; an empty cell, quoted or not, is the empty text. */
        TEXT,
        /** Text; absent is an error. */
        REQUIRED_TEXT,
        /** A line number: a decimal integer in the line range. */
        REQUIRED_LINE,
        /** A signed 64-bit decimal integer. */
        REQUIRED_INT64,
    };

    static constexpr std::size_t COLUMN_COUNT = 9;
    using CellConversions = std::array<ECellConversion, COLUMN_COUNT>;

    static const CellConversions SOURCE_LINE_PROCESSORS;
    static const CellConversions FUNCTION_PROCESSORS;

    /**
     * Reads the report. A first row that is no header of either kind (of another file, or
     * cut short), and a text without any row, are a ReportParserException.
     */
    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;

    /** Reads a large report file in pieces, with the result of reading it whole. */
    void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                   quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    class ReportRows;

    /** Runs `reading` (which hands the text to the rows) and ends the report. */
    template <class Reading>
    static void readReport(quorvane::model::CoverageInfoRetriever& retriever, Reading&& reading);
};

}  // namespace quorvane::formats::jlink
