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
        /** Text; absent is an error. */
        REQUIRED_TEXT,
        /** A signed 32-bit decimal integer. */
        REQUIRED_INT32,
        /** A signed 64-bit decimal integer. */
        REQUIRED_INT64,
    };

    static constexpr std::size_t COLUMN_COUNT = 9;
    using CellConversions = std::array<ECellConversion, COLUMN_COUNT>;

    static const CellConversions SOURCE_LINE_PROCESSORS;
    static const CellConversions FUNCTION_PROCESSORS;

    void parseCoverageReport(std::string_view reportContent,
                             quorvane::model::CoverageInfoRetriever& retriever) override;

private:
    /** Reads the rows after the header and records their coverage. */
    static void parseCsv(CsvRowReader& reader, const CsvRowReader::Row& header, const CellConversions& conversions,
                         EJlinkCsvHeaderConstants coverageColumn,
                         quorvane::model::CoverageInfoRetriever& retriever);
};

}  // namespace quorvane::formats::jlink
