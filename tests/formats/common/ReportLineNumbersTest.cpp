// The shared line rule as every parser applies it: a number outside 0 to 2147483647 is a
// ReportParserException naming the number and where it stands, never a line-set index error.
#include "formats/common/ReportLineNumbers.hpp"

#include <gtest/gtest.h>

#include "formats/LineParserTestSupport.hpp"
#include "formats/ReportParserException.hpp"

namespace {

using quorvane::formats::ECoverageFormat;
using quorvane::formats::ReportParserException;
using namespace quorvane::formats::testing;

std::string outside(const std::string& number, const std::string& where) {
    return "The line number \"" + number + "\" " + where + " is outside the line range 0 to 2147483647.";
}

TEST(ReportLineNumbersTest, EveryParserRefusesLinesOutsideTheRange) {
    struct Case {
        ECoverageFormat format;
        std::string report;
        std::string message;
    };
    const std::string jlinkHeader = "File,Line,Source,Executable Source Lines,Executable Source Lines Covered,a,b,c,d\n";
    const std::vector<Case> cases = {
        {ECoverageFormat::CLOVER, R"(<c><file path="a"><line num="-1" count="1" type="stmt"/></file></c>)",
         outside("-1", "in attribute 'num' of element 'line'")},
        {ECoverageFormat::CLOVER, R"(<c><file path="a"><line num="2147483648" type="cond"/></file></c>)",
         outside("2147483648", "in attribute 'num' of element 'line'")},
        {ECoverageFormat::COBERTURA, R"(<c><class filename="a"><line number="-2" hits="1"/></class></c>)",
         outside("-2", "in attribute 'number' of element 'line'")},
        {ECoverageFormat::CTC, "<r><file name='a'><probe type='if' line='-3' nesting='1'/></file></r>",
         outside("-3", "in attribute 'line' of element 'probe'")},
        {ECoverageFormat::GCOV, "-:0:Source:a.c\n1:99999999999:x\n", outside("99999999999", "in line 2")},
        {ECoverageFormat::DOT_COVER, R"(<Root><Statement FileIndex="1" Line="-1" Covered="True"/></Root>)",
         outside("-1", "in attribute 'Line' of element 'Statement'")},
        {ECoverageFormat::DOT_COVER, R"(<Root><Statement FileIndex="1" Line="1" EndLine="2147483648" Covered="True"/></Root>)",
         outside("2147483648", "in attribute 'EndLine' of element 'Statement'")},
        {ECoverageFormat::GOLANG_COVERAGE, "mode: set\na.go:1.1,2147483648.2 1 1\n", outside("2147483648", "in line 2")},
        {ECoverageFormat::IEC_COVERAGE, "h\n1. (2147483648/1) - (1/2) a.st ; 1\n", outside("2147483648", "in line 2")},
        {ECoverageFormat::LAUTERBACH_TRACE32,
         "<List.EXPORT><mixed srcpath='a'><hll><line>-4</line><cov>ok</cov></hll></mixed></List.EXPORT>",
         outside("-4", "in element 'line'")},
        {ECoverageFormat::LCOV, "SF:a\nDA:-1,1\n", outside("-1", "in line 1")},
        {ECoverageFormat::SIMPLE, "a.c\n1-2147483648\n", outside("2147483648", "in line 2")},
        {ECoverageFormat::VS_COVERAGE, "<r><range source_id='0' covered='yes' start_line='-1' end_line='1'/></r>",
         outside("-1", "in attribute 'start_line' of element 'range'")},
        {ECoverageFormat::XCODE, "a.c:\n    99999999999: 1\n", outside("99999999999", "in line 2")},
        {ECoverageFormat::JLINK_CSV, jlinkHeader + "a.c,-1,s,1,1,0,0,0,0\n",
         outside("-1", "in row 2, column 2 ('Line')")},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(failureOf<ReportParserException>(testCase.format, testCase.report), testCase.message)
            << testCase.report;
    }
}

}  // namespace
