#include "foundation/lines/LineRangeStringParser.hpp"

#include <gtest/gtest.h>

#include "foundation/errors/AssertionError.hpp"
#include "foundation/text/StringUtils.hpp"

namespace {

using quorvane::foundation::errors::AssertionError;
using quorvane::foundation::lines::CompactLines;
using quorvane::foundation::errors::IndexOutOfBoundsException;
using quorvane::foundation::lines::LineRangeStringParser;
using quorvane::foundation::text::StringUtils;

std::string parsed(const std::string& text) {
    return LineRangeStringParser().parse(text).toString();
}

std::string failureOf(const std::string& text) {
    try {
        LineRangeStringParser().parse(text);
    } catch (const AssertionError& error) {
        return error.getMessage().value_or("");
    }
    return "no error";
}

TEST(LineRangeStringParserTest, ParsesItems) {
    struct Case {
        const char* text;
        const char* lines;
    };
    const Case cases[] = {
        {"", ""},
        {" , ,, ", ""},
        {"1-3, 7", "1,2,3,7"},
        {"1 2", "12"},
        {"0", ""},
        {"0-2", "0,1,2"},
        {"-2", "0,1,2"},
        {"3-", ""},
        {"3-0", ""},
        {"5-4", ""},
        {"2,2,1-2", "1,2"},
        {"\t4\n,\u2003 5", "4,5"},
        {"\u0663", "3"},            // Arabic-Indic digit three
        {"2147483647", "2147483647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.text), c.lines) << c.text;
    }
}

TEST(LineRangeStringParserTest, RejectsMalformedText) {
    EXPECT_EQ(failureOf("1-2-3"), "Line number pattern at character 3 is invalid in: 1-2-3");
    EXPECT_EQ(failureOf("1;2"), "Unexpected character ; in 1;2");
    EXPECT_EQ(failureOf("1,\u00A02"), "Unexpected character \u00A0 in 1,\u00A02");
    EXPECT_EQ(failureOf("1,2147483648"),
              "Line number at character 11 exceeds the largest line 2147483647 in: 1,2147483648");
    EXPECT_THROW(LineRangeStringParser().parse("5-3"), IndexOutOfBoundsException);
}

TEST(LineRangeStringParserTest, CompactifiesToMaximalRanges) {
    CompactLines lines{1, 2, 3, 5, 7, 8, 9};
    std::string text;
    for (const auto& range : LineRangeStringParser::compactifyToRanges(lines)) {
        text += range.toReportString() + ";";
    }
    EXPECT_EQ(text, "1-3;5;7-9;");
    EXPECT_EQ(LineRangeStringParser::compactifyToRanges(CompactLines{0}).front().toReportString(), "0");
    EXPECT_TRUE(LineRangeStringParser::compactifyToRanges(CompactLines()).empty());
}

TEST(LineRangeStringParserTest, RangeTextRoundTrips) {
    CompactLines lines;
    lines.addRange(0, 70);
    for (int line = 100; line < 200000; line += 7 + line % 13) {
        lines.add(line);
    }
    lines.addRange(1000000, 1000700);
    lines.add(2147483647);
    std::string text = StringUtils::concat(LineRangeStringParser::compactifyToRanges(lines), ",");
    EXPECT_TRUE(text.starts_with("0-70,100,"));
    EXPECT_TRUE(text.ends_with(",1000000-1000700,2147483647"));
    CompactLines parsed = LineRangeStringParser().parse(text);
    EXPECT_EQ(parsed.toString(), lines.toString());
}

}  // namespace
