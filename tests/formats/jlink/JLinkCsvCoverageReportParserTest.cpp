#include "formats/jlink/JLinkCsvCoverageReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/LineParserTestSupport.hpp"
#include "formats/ReportParserException.hpp"
#include "formats/jlink/CsvReaderException.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "support/LogCapture.hpp"

namespace {

using quorvane::formats::ReportParserException;
using quorvane::formats::jlink::CsvReaderException;
using quorvane::formats::ECoverageFormat;
using quorvane::tests::support::LogCapture;
using namespace quorvane::formats::testing;

constexpr auto JLINK = ECoverageFormat::JLINK_CSV;

const std::string SOURCE_LINE_HEADER =
    "File,Line,Source,Executable Source Lines,Executable Source Lines Covered,Instructions,Instructions Covered,"
    "Branches,Branches Covered\n";
const std::string FUNCTION_HEADER =
    "File,Line,Function,Module,Instructions,Instructions Covered,Branches,Branches Covered,Calls\n";

std::string sourceLines(const std::string& rows) { return SOURCE_LINE_HEADER + rows; }
std::string functions(const std::string& rows) { return FUNCTION_HEADER + rows; }

TEST(JLinkCsvCoverageReportParserTest, ReadsExports) {
    EXPECT_EQ(parsed(JLINK, {readFixture("JLINK_CSV/source-lines.csv")}),
              "C:\\Work\\Blinky\\Src\\main.c: F=12,13,14,15 P= N=16\n"
              "C:\\Work\\Blinky\\Src\\BSP.c: F=31 P= N=32\n");
    EXPECT_EQ(parsed(JLINK, {readFixture("JLINK_CSV/functions.csv")}),
              "C:\\Work\\Blinky\\Src\\main.c: F=12 P= N=\n"
              "C:\\Work\\Blinky\\Src\\BSP.c: F=31 P= N=40\n");
}

TEST(JLinkCsvCoverageReportParserTest, GivesEachRowItsLineState) {
    const std::string bothCoverageTexts =
        "File,Line,Source,Instructions Covered,Executable Source Lines Covered,a,b,c,d\nx.c,3,s,0,1,0,0,0,0\n";
    expectParsed(JLINK, {
        {sourceLines("a.c,1,s,1,0,0,0,0,0\na.c,2,s,1,1,0,0,0,0\na.c,3,s,1,5,0,0,0,0\n").c_str(),
         "a.c: F=2,3 P= N=1\n"},
        {functions("a.c,10,f,,9,3,0,0,0\n").c_str(), "a.c: F=10 P= N=\n"},
        {bothCoverageTexts.c_str(), "x.c: F=3 P= N=\n"},
        {sourceLines("a.c,4,s,1,0,0,0,0,0\na.c,4,s,1,2,0,0,0,0\nb.c,4,s,1,0,0,0,0,0\na.c,4,s,1,0,0,0,0,0\n").c_str(),
         "a.c: F=4 P= N=\nb.c: F= P= N=4\n"},
        // Blanks belong to the path; quoted cells hold commas, quotes and line breaks; counts may be signed.
        {sourceLines(" a.c ,1,s,1,+1,0,0,0,0\r\n\"b,\"\"c\"\"\",2,\"x\r\ny\",1,-1,0,0,0,0\r").c_str(),
         " a.c : F=1 P= N=\nb,\"c\": F= P= N=2\n"},
        // A source-line row without a file is skipped, also when the file is quoted empty.
        {sourceLines(",1,s,1,1,0,0,0,0\n\"\",2,s,1,1,0,0,0,0\n").c_str(), ""},
        // An empty Source cell, quoted or not, is empty source text.
        {sourceLines("a.c,1,,1,1,0,0,0,0\na.c,2,\"\",1,0,0,0,0,0\n").c_str(), "a.c: F=1 P= N=2\n"},
        {SOURCE_LINE_HEADER.c_str(), ""},
    });
}

TEST(JLinkCsvCoverageReportParserTest, LogsSkippedRows) {
    LogCapture log(LogCapture::REPORT_PARSER_LOGGER);
    parsed(JLINK, {sourceLines("\na.c,1,s,1,1,0,0,0,0\n\n,2,s,1,1,0,0,0,0\n")});
    EXPECT_EQ(log.text(), "info No path defined in current coverage line 3. Skipping.\n");
}

TEST(JLinkCsvCoverageReportParserTest, RefusesFilesWithoutAHeaderOfEitherKind) {
    const char* unsupported =
        "Could not parse report in unsupported format. Quorvane can only parse Function and Source Line Ozone "
        "coverage reports.";
    expectFailures<ReportParserException>(JLINK, {
        {"name,age\nbob,3\n", unsupported},
        {"", unsupported},
        {"\n\r\n\n", unsupported},
        {"   \n", unsupported},
        {"File,Line,Source,Executable Source Li", unsupported},
        {"File,Line,Source,Executable Source Lines,Executable Source Lines Covered", unsupported},
        {"File,Line,Executable Source Lines Covered\na.c,1,1\n", unsupported},
        {"File,Line,Source,a,executable source lines covered,b,c,d,e\nx.c,1,s,1,1,1,1,1,1\n", unsupported},
    });
}

TEST(JLinkCsvCoverageReportParserTest, RefusesRowsThatDoNotFitTheReport) {
    expectFailures<CsvReaderException>(JLINK, {
        {functions(",10,f,,9,3,0,0,0\n").c_str(), "Row 2, column 1 ('File') must not be empty"},
        {sourceLines("a.c,1,s,1,1,0,0,0\n").c_str(), "Row 2 has 8 cells, but the header has 9 and the report needs 9"},
        {sourceLines("a.c,1x,s,1,1,0,0,0,0\n").c_str(), "Row 2, column 2 ('Line') holds \"1x\", not a 32-bit integer"},
        {sourceLines("a.c,1,s,1, 1,0,0,0,0\n").c_str(),
         "Row 2, column 5 ('Executable Source Lines Covered') holds \" 1\", not a 64-bit integer"},
        {functions("a.c,1,,m,1,1,0,0,0\n").c_str(), "Row 2, column 3 ('Function') must not be empty"},
        {"File,File,Executable Source Lines Covered,a,b,c,d,e,f\na.c,1,s,1,1,0,0,0,0\n",
         "Row 2 cannot be read: the header names 'File' twice"},
        {sourceLines("a.c,1,s,1,1,0,0,0,0\na\"c,2,s,1,1,0,0,0,0\n").c_str(),
         "Row 3 is not valid CSV: quotes must enclose a whole cell, and a quoted cell must end"},
        {sourceLines("\"a.c,1,s,1,1,0,0,0,0\n").c_str(),
         "Row 2 is not valid CSV: quotes must enclose a whole cell, and a quoted cell must end"},
    });
    // A coverage text that is only part of a header cell, or heads a text column, gives no counts.
    expectFailures<ReportParserException>(JLINK, {
        {"File,Line,Source,a,Executable Source Lines Covered %,b,c,d,e\n,1,s,1,1,0,0,0,0\na.c,1,s,1,1,0,0,0,0\n",
         "Row 3 has no execution count: no column of counts is headed 'Executable Source Lines Covered'"},
        {"File,Line,Function,Instructions Covered,a,b,c,d,e\na.c,1,f,x,1,0,0,0,0\n",
         "Row 2 has no execution count: no column of counts is headed 'Instructions Covered'"},
    });
}

TEST(JLinkCsvCoverageReportParserTest, KeepsTheRowsBeforeAFailingRow) {
    CoverageInfoRetriever retriever;
    auto parser = quorvane::formats::CoverageReportParserFactory::createParser(JLINK);
    EXPECT_THROW(parser->parseCoverageReport(sourceLines("a.c,1,s,1,1,0,0,0,0\na.c,x,s,1,1,0,0,0,0\n"), retriever),
                 CsvReaderException);
    EXPECT_EQ(describe(retriever), "a.c: F=1 P= N=\n");
}

TEST(JLinkCsvCoverageReportParserTest, ReadsRowsAcrossTheReadersPieces) {
    // Rows long enough to cross the boundaries of the pieces handed to the CSV library.
    const std::string source(997, 'x');
    std::string rows;
    for (int line = 1; line <= 200; ++line) {
        rows += "a.c," + std::to_string(line) + ",\"" + source + "\",1," + std::to_string(line % 2) + ",0,0,0,0\n";
    }
    CoverageInfoRetriever retriever;
    quorvane::formats::CoverageReportParserFactory::createParser(JLINK)->parseCoverageReport(
        sourceLines(rows), retriever);
    const auto& info = *retriever.getAllLineCoverage().find("a.c");
    EXPECT_EQ(info.getFullyCoveredLines().size(), 100);
    EXPECT_EQ(info.getUncoveredLines().size(), 100);
    EXPECT_TRUE(info.getFullyCoveredLines().contains(199));
    EXPECT_TRUE(info.getUncoveredLines().contains(200));
}

}  // namespace
