#include "foundation/lines/LineRange.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using quorvane::foundation::lines::LineRange;

// Numbers at every change of digit count, both sides of the table-driven part, and the extremes.
TEST(LineRangeTest, ReportStringsAtDigitBoundaries) {
    struct Case {
        int start;
        int end;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "0"},         {9, 10, "9-10"},       {99, 100, "99-100"},           {999, 1000, "999-1000"},
        {1005, 1009, "1005-1009"}, {9999, 10000, "9999-10000"}, {123456, 123456, "123456"},
        {1, 2147483647, "1-2147483647"}, {-10000, -1, "-10000--1"},  {-2147483647 - 1, 5, "-2147483648-5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineRange(c.start, c.end).toReportString(), c.text);
        char buffer[LineRange::MAX_REPORT_STRING_LENGTH];
        EXPECT_EQ(std::string(buffer, LineRange::writeReportString(buffer, c.start, c.end)), c.text);
    }
}

}  // namespace
