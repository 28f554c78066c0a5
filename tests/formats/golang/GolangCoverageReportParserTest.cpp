#include "formats/golang/GolangCoverageReportParser.hpp"

#include <gtest/gtest.h>

#include "formats/LineParserTestSupport.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::foundation::errors::NumberFormatException;
using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto GO = ECoverageFormat::GOLANG_COVERAGE;
constexpr const char* CALC_LINES =
    "example.com/quorvane/fixture/calc/calc.go: F=4,5,8,9,10,11,15,16,17,18,19,20 P= N=6,7,24,25,26,27,28\n";

TEST(GolangCoverageReportParserTest, ReadsProfilesOfBothModes) {
    EXPECT_EQ(parsed(GO, {readFixture("GOLANG_COVERAGE/calc-set.out")}), CALC_LINES);
    EXPECT_EQ(parsed(GO, {readFixture("GOLANG_COVERAGE/calc-count.out")}), CALC_LINES);
}

TEST(GolangCoverageReportParserTest, ReadsBlockLines) {
    expectParsed(GO, {
        {"mode: set\napp/main.go:3.14,5.2 2 1\n", "app/main.go: F=3,4,5 P= N=\n"},
        {"mode: set\napp/main.go:3.14,5.2 2 0\napp/main.go:5.2,5.9 1 7\n", "app/main.go: F=5 P= N=3,4\n"},
        // The first line is the mode line, whatever it holds.
        {"app/main.go:3.14,5.2 2 1\napp/b.go:1.1,1.5 1 1\n", "app/b.go: F=1 P= N=\n"},
        // A trailing blank, a path not ending in ".go", an empty line: skipped.
        {"mode: set\napp/main.go:3.14,5.2 2 1 \na/x.c:1.1,2.1 1 1\n\nmode: set\n", ""},
        {"mode: count\r\na.go:1.1,2.1 1 3\r\nb.go:4.1,4.9 1 0\r", "a.go: F=1,2 P= N=\nb.go: F= P= N=4\n"},
        {"mode: count\ra.go:1.1,1.9 1 3", "a.go: F=1 P= N=\n"},
        // A start after the end registers the path without lines.
        {"mode: set\na.go:9.1,3.1 1 1\n", "a.go: F= P= N=\n"},
        // The path is everything before the last ".go:" that lets the rest match.
        {"mode: set\ndir with blank/a.go:b.go:2.1,2.3 1 1\n", "dir with blank/a.go:b.go: F=2 P= N=\n"},
        // A line terminator the splitter leaves in the line cannot be part of a path.
        {"mode: set\na\xc2\x85" "b.go:2.1,2.3 1 1\n", ""},
        {"mode: set\na\u2028b.go:2.1,2.3 1 1\nc\u2029d.go:2.1,2.3 1 1\n", ""},
        {"mode: set\n\u00e9\u2027.go:2.1,2.3 1 1\n", "\u00e9\u2027.go: F=2 P= N=\n"},
        // Every number is a run of ASCII digits, and nothing follows the count.
        {"mode: set\na.go:1.,2.3 1 1\na.go:1.1,2.3 1 +1\na.go:1.1,2.3 1 1 1\na.go:1.1 2.3 1 1\n"
         "a.go:1.1,2.3  1 1\na.go:\u0661.1,2.3 1 1\n.go:4.1,4.3 1 1\n", ".go: F=4 P= N=\n"},
        // Go counters exceed 32 bits.
        {"mode: count\na.go:1.1,1.9 1 4294967296\n", "a.go: F=1 P= N=\n"},
        {"mode: set\na.go:2147483640.1,2147483647.9 1 0\n", "a.go: F= P= N=2147483640,2147483641,2147483642,"
                                                            "2147483643,2147483644,2147483645,2147483646,2147483647\n"},
        {"", ""},
        {"mode: set", ""},
    });
}

TEST(GolangCoverageReportParserTest, LongBlockIsMergedAsOneRange) {
    quorvane::formats::testing::CoverageInfoRetriever retriever;
    quorvane::formats::golang::GolangCoverageReportParser().parseCoverageReport(
        "mode: set\na.go:1.1,20000000.1 1 1\na.go:5.1,9.1 1 0\n", retriever);
    const auto& info = *retriever.getAllLineCoverage().find("a.go");
    EXPECT_EQ(info.getFullyCoveredLines().size(), 20000000);
    EXPECT_TRUE(info.getUncoveredLines().isEmpty());
}

TEST(GolangCoverageReportParserTest, CountsOutOfRangeAreNumberFormatErrors) {
    EXPECT_EQ(failureOf<NumberFormatException>(GO, "mode: set\na.go:1.1,1.2 1 9223372036854775808\n"),
              "For input string: \"9223372036854775808\"");
}

}  // namespace
