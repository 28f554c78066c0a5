#include "foundation/text/LinePattern.hpp"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <string>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/LineMatchCache.hpp"

namespace {

using quorvane::foundation::text::LinePattern;
using ECharacterClasses = LinePattern::ECharacterClasses;

/** The groups of a whole-line match as RE2 gives them, "-" for a group that took no part. */
std::vector<std::string> fullMatchGroups(const std::string& pattern, const std::string& line) {
    RE2 regex(pattern);
    std::vector<re2::StringPiece> pieces(static_cast<std::size_t>(regex.NumberOfCapturingGroups()) + 1);
    if (!regex.Match(line, 0, line.size(), RE2::ANCHOR_BOTH, pieces.data(), static_cast<int>(pieces.size()))) {
        return {"no match"};
    }
    std::vector<std::string> groups;
    for (const auto& piece : pieces) {
        groups.push_back(piece.data() == nullptr ? "-" : std::string(piece.data(), piece.size()));
    }
    return groups;
}

std::vector<std::string> linePatternGroups(const std::string& pattern, const std::string& line,
                                           ECharacterClasses classes = ECharacterClasses::RE2) {
    LinePattern linePattern(pattern, classes);
    auto match = linePattern.match(line);
    EXPECT_EQ(match.has_value(), linePattern.matches(line)) << pattern << " on " << line;
    if (!match) {
        return {"no match"};
    }
    std::vector<std::string> groups;
    for (std::size_t i = 0; i < linePattern.groupCount(); ++i) {
        auto group = match->group(i);
        groups.push_back(group ? std::string(*group) : "-");
    }
    return groups;
}

TEST(LinePatternTest, MatchesLikeTheWholePatternAgainstTheWholeLine) {
    struct Case {
        const char* pattern;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {R"(#\s(?P<entryname>[^:]+):\s*(?P<entryvalue>.*))",
         {"# Path: /tmp/app", "# Arch:x86_64  ", "# Path:", "# Path:   ", "#Path: x", "# a:b:c", "# \xC3\xA9: \xE2\x82\xAC"}},
        {R"(\s*(?P<indentation>(?P<name>DW_AT_\w+))\s+(?P<value>\S.*))",
         {"  DW_AT_name\t(\"main\")", "DW_AT_name", "DW_AT_name   ", "  DW_AT_x y z ", "DW_AT_a\x0B" "b"}},
        {R"(\s+(?P<indentation>(?P<value>\S.*)))", {"   [0x1, 0x2): x ", "x", "    ", " \xC3\xA9"}},
        {R"((?P<offset>0x[0-9a-f]+):\s*(?P<indentation>(?P<name>DW_TAG_\w+)).*)",
         {"0x0000000b: DW_TAG_compile_unit", "0x0b:   DW_TAG_subprogram [8] *", "0x0B: DW_TAG_x", "0x1:DW_TAG_"}},
        {R"((a|b.*))", {"a", "ab", "bcd"}},    // an alternative around the rest: whole-line matching kept
        {R"(a|b.*)", {"a", "ax", "bx"}},
        {R"((?:x(.*))?)", {"", "xyz"}},        // quantified group: whole-line matching kept
        {R"([.*])", {".", "*"}},                // `.*` inside a class is no rest
        {R"(a\.*)", {"a", "a..", "ab"}},
        {R"((a.*)b.*)", {"ab", "axbyb", "ax"}},
        {R"(x(?P<v>(y)|z.*))", {"xy", "xzzz", "xyy"}},
    };
    for (const auto& c : cases) {
        for (const char* line : c.lines) {
            EXPECT_EQ(linePatternGroups(c.pattern, line), fullMatchGroups(c.pattern, line))
                << c.pattern << " on " << line;
        }
    }
}

// Under TEXT classes a pattern matches as the same pattern with the classes spelled out:
// `\s` takes the vertical tab too, `.` stops at every line terminator.
TEST(LinePatternTest, TextClassesAreSpelledOut) {
    struct Case {
        const char* pattern;
        const char* spelledOut;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {R"re(#line\s+\d+\s+"(.*)")re", R"re(#line[\t\n\x0B\f\r ]+\d+[\t\n\x0B\f\r ]+"([^\n\r\x{85}\x{2028}\x{2029}]*)")re",
         {"#line 12 \"a.c\"", "#line\x0B" "12\t\"a\"", "#line 1 \"a\rb\"", "#line 1 \"a\xC2\x85" "b\"",
          "#line 1 \"a\xE2\x80\xA8\"", "#line 1 \"\xC3\xA9\""}},
        {R"(\s*(?P<word>\w+)\S*)", R"([\t\n\x0B\f\r ]*(?P<word>\w+)[^\t\n\x0B\f\r ]*)",
         {"\x0B\x0B" "abc", "  ab.c", " \x0B", "ab c"}},
        {R"([^\s]+\s(?P<rest>.+))", R"([^\t\n\x0B\f\r ]+[\t\n\x0B\f\r ](?P<rest>[^\n\r\x{85}\x{2028}\x{2029}]+))",
         {"a\x0B" "b", "a b\nc", "ab", "a \xC2\x85"}},
        {R"([.\s]+\.[]x]*)", R"([.\t\n\x0B\f\r ]+\.[]x]*)", {". \x0B.", "..]x]", "a.", "\x0B."}},
        {R"([[:alpha:]\s]+)", R"([[:alpha:]\t\n\x0B\f\r ]+)", {"ab \x0B" "c", "a1"}},
    };
    for (const auto& c : cases) {
        for (const char* line : c.lines) {
            EXPECT_EQ(linePatternGroups(c.pattern, line, ECharacterClasses::TEXT), fullMatchGroups(c.spelledOut, line))
                << c.pattern << " on " << line;
        }
    }
    EXPECT_THROW(LinePattern(R"([\S])", ECharacterClasses::TEXT), quorvane::foundation::errors::IllegalArgumentException);
}

TEST(LinePatternTest, ColumnsCountCharacters) {
    LinePattern pattern(R"((?P<head>\S+)\s+(?P<tail>.*))", ECharacterClasses::RE2);
    auto match = pattern.match("\xC3\xA9\xF0\x9F\x98\x80 x");  // U+00E9 and U+1F600: three UTF-16 units
    ASSERT_TRUE(match);
    EXPECT_EQ(*match->start("head"), 0U);
    EXPECT_EQ(*match->start("tail"), 4U);
}

TEST(LinePatternTest, RefusesBadPatterns) {
    using quorvane::foundation::errors::IllegalArgumentException;
    for (ECharacterClasses classes : {ECharacterClasses::RE2, ECharacterClasses::TEXT}) {
        EXPECT_THROW(LinePattern("(unclosed", classes), IllegalArgumentException);
        EXPECT_THROW(LinePattern("(a)(b)(c)(d)(e)(f)(g)(h)", classes), IllegalArgumentException);
        EXPECT_THROW(LinePattern("(?P<a>x)", classes).groupIndex("b"), IllegalArgumentException);
    }
}

}  // namespace

namespace {

TEST(LinePatternTest, CacheAnswersLikeThePattern) {
    using quorvane::foundation::text::LineMatch;
    using quorvane::foundation::text::LineMatchCache;
    LinePattern pattern(R"(\s*(?P<indentation>(?P<name>DW_AT_\w+))\s+(?P<value>\S.*))", ECharacterClasses::RE2);
    LineMatchCache cache(pattern);
    std::string longValue(300, 'x');
    const std::string lines[] = {"  DW_AT_name\t(\"a\")", "  DW_AT_name", "  DW_AT_name\t(\"a\")",
                                 "  DW_AT_name\t(\"b\")", "DW_AT_x " + longValue, "DW_AT_x " + longValue, "", "  DW_AT_name"};
    for (const std::string& line : lines) {
        LineMatch cached;
        LineMatch direct;
        bool matched = cache.match(line, cached);
        ASSERT_EQ(matched, pattern.match(line, direct)) << line;
        if (matched) {
            for (std::size_t group = 0; group < pattern.groupCount(); ++group) {
                EXPECT_EQ(cached.group(group), direct.group(group)) << line;
                EXPECT_EQ(cached.start(group), direct.start(group)) << line;
            }
        }
    }
}

}  // namespace
