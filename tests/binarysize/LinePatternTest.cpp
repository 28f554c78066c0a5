#include "binarysize/LinePattern.hpp"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <string>
#include <vector>

#include "binarysize/LineMatchCache.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::binarysize::LinePattern;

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

std::vector<std::string> linePatternGroups(const std::string& pattern, const std::string& line) {
    LinePattern linePattern(pattern);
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

TEST(LinePatternTest, ColumnsCountCharacters) {
    LinePattern pattern(R"((?P<head>\S+)\s+(?P<tail>.*))");
    auto match = pattern.match("\xC3\xA9\xF0\x9F\x98\x80 x");  // U+00E9 and U+1F600: three UTF-16 units
    ASSERT_TRUE(match);
    EXPECT_EQ(*match->start("head"), 0U);
    EXPECT_EQ(*match->start("tail"), 4U);
}

TEST(LinePatternTest, RefusesBadPatterns) {
    using quorvane::foundation::errors::IllegalArgumentException;
    EXPECT_THROW(LinePattern("(unclosed"), IllegalArgumentException);
    EXPECT_THROW(LinePattern("(a)(b)(c)(d)(e)(f)(g)(h)"), IllegalArgumentException);
    EXPECT_THROW(LinePattern("(?P<a>x)").groupIndex("b"), IllegalArgumentException);
}

}  // namespace

namespace {

TEST(LinePatternTest, CacheAnswersLikeThePattern) {
    using quorvane::binarysize::LineMatch;
    using quorvane::binarysize::LineMatchCache;
    LinePattern pattern(R"(\s*(?P<indentation>(?P<name>DW_AT_\w+))\s+(?P<value>\S.*))");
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
