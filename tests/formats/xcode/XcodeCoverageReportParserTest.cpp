#include "formats/xcode/XcodeCoverageReportParser.hpp"

#include <gtest/gtest.h>

#include "formats/LineParserTestSupport.hpp"

namespace {

using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto XCODE = ECoverageFormat::XCODE;

TEST(XcodeCoverageReportParserTest, ReadsReport) {
    EXPECT_EQ(parsed(XCODE, {readFixture("XCODE/app-coverage.txt")}),
              "/src/App/Main.c: F=2,10 P=4 N=3,5,8,9\n"
              "/src/App/Util.c: F=1 P= N=2\n"
              "/src/App/Empty.h: F= P= N=\n");
}

TEST(XcodeCoverageReportParserTest, ReadsLines) {
    expectParsed(XCODE, {
        {"a.c:\n    4: 3 [\n(10, 5, 3)\n(16, 2, 7)\n]\n", "a.c: F=4 P= N=\n"},
        {"a.c:\n    4: 3 [\n(10, 5, 3)\n(16, 2, 0)\n]\n", "a.c: F= P=4 N=\n"},
        // One blank too many after "[" makes a header of the line.
        {"a.c:\n    7: 3 [ \n    1: 1\n", "a.c: F= P= N=\n7: 3 [: F=1 P= N=\n"},
        // Numbers may be empty; any white space counts, but exactly one after each comma.
        {"a.c:\n10:1[\n(, , 3)\n(16,\t2, 0)\n]\n 11:\t2\x0b\n", "a.c: F=11 P=10 N=\n"},
        // Malformed sub-range lines are ignored.
        {"a.c:\n    4: 3 [\n (16, 2, 0)\n(16,  2, 0)\n(16, 2, 99999999999)\n]\n", "a.c: F=4 P= N=\n"},
        // A count line inside the statement replaces the held state, recorded for the statement's line.
        {"a.c:\n    4: 0 [\n    5: 2\n(1, 2, 0)\n]\n", "a.c: F= P=4 N=\n"},
        {"a.c:\n    4: 3\n]\n    5: 1\n", "a.c: F=4,5 P= N=\n"},
        // An unreadable line number drops the whole line.
        {"a.c:\n    : 3\n    2: 1\n", "a.c: F=2 P= N=\n"},
        {"a.c:\n    3: 1*\n    4: 99999999999999999999\n", "a.c: F= P= N=3,4\n"},
        {"a.c:\n    1: 1\na.c:\n    1: 0\n    2: 0\n", "a.c: F=1 P= N=2\n"},
        {"  b.c  \r\n\t1:\t1\r\n", "b.c: F=1 P= N=\n"},
        // Count lines ahead of any file header have no path and are ignored.
        {"    1: 1\n    2: 3 [\n(1, 2, 0)\n]\nc.c:\n    3: 1\n", "c.c: F=3 P= N=\n"},
        {"\n \t\n", ""},
    });
}

TEST(XcodeCoverageReportParserTest, ReportsContinueTheStateOfTheOneBefore) {
    // The second report's first count lines belong to the first report's last file.
    EXPECT_EQ(parsed(XCODE, {"a.c:\n    1: 1\n", "    2: 0\nb.c:\n    1: 0\n"}),
              "a.c: F=1 P= N=2\nb.c: F= P= N=1\n");
    // An open composite statement swallows the next report's header as a sub-range line.
    EXPECT_EQ(parsed(XCODE, {"a.c:\n    4: 3 [\n(1, 2, 3)\n", "b.c:\n(1, 2, 0)\n]\n    5: 1\n"}),
              "a.c: F=5 P=4 N=\n");
}

}  // namespace
