#include "formats/iec/IecCoverageReportParser.hpp"

#include <gtest/gtest.h>

#include "formats/LineParserTestSupport.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::foundation::errors::NumberFormatException;
using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto IEC = ECoverageFormat::IEC_COVERAGE;

TEST(IecCoverageReportParserTest, ReadsExport) {
    EXPECT_EQ(parsed(IEC, {readFixture("IEC_COVERAGE/conveyor-coverage.txt")}),
              "src/main/motor.st: F=12,13,14,16,17,18 P= N=15,20,21,22\n"
              "src/main/belt.st: F=21 P= N=40\n");
}

TEST(IecCoverageReportParserTest, ReadsBlockLines) {
    expectParsed(IEC, {
        {"header\n1. (12/3) - (14/1) src\\main\\motor.st ; 2\n", "src/main/motor.st: F=12,13,14 P= N=\n"},
        {"header\n1. (12/3) - (14/1) a.st ; 0\n2. (14/1) - (14/8) a.st ; 1\n", "a.st: F=14 P= N=12,13\n"},
        // The first line is always the header.
        {"1. (12/3) - (14/1) a.st ; 2\n", ""},
        {"header\r\n \t 1.(1/1)-(2/1)\ta.st;1\t\r\n", "a.st: F=1,2 P= N=\n"},
        // A path with a blank, "MD5" in capitals: not block lines.
        {"header\n1. (1/1) - (1/2) my file.st ; 1\nMD5 1. (1/1) - (1/2) a.st ; 1\n", ""},
        {"header\nmd5 1. (1/1) - (1/2) a.st ; 1\n", ""},
        {"header\n1. (1/1) - (1/2) a/b.st ; 1\n2. (2/1) - (2/2) a\\b.st ; 1\n", "a/b.st: F=1,2 P= N=\n"},
        // The path runs to the last ";" that only white space and the count follow.
        {"header\n1. (1/1) - (1/2) a;b.st ; 1\n2. (3/1) - (3/2) c.st;;1\n3. (4/1) - (4/2) d.st ;1 ;2\n",
         "a;b.st: F=1 P= N=\nc.st;: F=3 P= N=\n"},
        {"header\n1. (1/1) - (1/2) ; 1\n2. (2/1) - (2/2)b.st ; 1\n3. (3/1) - (3/2) c.st ; 1 x\n4. (4/) - (4/2) d.st ; 1\n",
         ""},
        // A start after the end registers the path without lines.
        {"header\n1. (9/1) - (3/1) a.st ; 1\n", "a.st: F= P= N=\n"},
        {"header\n1. (1/1) - (1/2) a.st ; 4294967296\n", "a.st: F=1 P= N=\n"},
        // U+0085 ends a line, a vertical tab is white space.
        {"header\xc2\x85" "1.\x0b(1/1) - (1/2) a.st ; 1", "a.st: F=1 P= N=\n"},
        {"", ""},
        {"header only\n", ""},
    });
}

TEST(IecCoverageReportParserTest, CountsOutOfRangeAreNumberFormatErrors) {
    EXPECT_EQ(failureOf<NumberFormatException>(IEC, "h\n1. (1/1) - (1/2) a.st ; 9223372036854775808\n"),
              "For input string: \"9223372036854775808\"");
}

}  // namespace
