#include "foundation/text/StringUtils.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/errors/AssertionError.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"
#include "foundation/text/LineSplitter.hpp"

namespace {

using namespace std::string_view_literals;
using quorvane::foundation::errors::AssertionError;
using quorvane::foundation::errors::UnsupportedOperationException;
using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::foundation::text::LineSplitter;
using quorvane::foundation::text::StringUtils;
using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(StringUtilsTest, SplitsAtTheFourTerminators) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {""sv, {}},
        {"a"sv, {"a"}},
        {"a\n"sv, {"a"}},
        {"a\n\n"sv, {"a", ""}},
        {"\n"sv, {""}},
        {"a\r\nb"sv, {"a", "b"}},
        {"a\n\rb"sv, {"a", "", "b"}},
        {"a\r\r\nb"sv, {"a", "", "b"}},
        {"a\rb\r"sv, {"a", "b"}},
        {"a\u0085b"sv, {"a", "b"}},
        {"a\u2028b\u2029c\vd\fe"sv, {"a\u2028b\u2029c\vd\fe"}},
        {"a\x85z"sv, {"a\x85z"}},  // a lone 0x85 byte is no NEL
        {"\u00C2\u0085"sv, {"\u00C2"}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(StringUtils::splitLinesAsList(c.text), ElementsAreArray(c.lines)) << c.text;
        EXPECT_THAT(StringUtils::splitLines(c.text), ElementsAreArray(c.lines)) << c.text;
    }
}

TEST(StringUtilsTest, FindsTerminatorsAtEveryOffset) {
    // Lines are searched a word at a time; a terminator (or a near miss) at any position
    // of a word, and past the last whole word, must be found exactly.
    struct Case {
        std::string_view separator;
        bool endsLine;
    };
    const Case cases[] = {
        {"\n"sv, true}, {"\r"sv, true}, {"\r\n"sv, true}, {"\u0085"sv, true},
        {"\u00A0"sv, false}, {"\x85"sv, false}, {"\xC2"sv, false}, {"\v"sv, false},
    };
    for (const auto& c : cases) {
        for (std::size_t offset = 0; offset <= 24; ++offset) {
            std::string first(offset, 'x');
            std::string text = first + std::string(c.separator) + "yz";
            std::vector<std::string> expected =
                c.endsLine ? std::vector<std::string>{first, "yz"} : std::vector<std::string>{text};
            EXPECT_THAT(StringUtils::splitLinesAsList(text), ElementsAreArray(expected))
                << "separator " << c.separator << " after " << offset;
        }
    }
}

TEST(StringUtilsTest, FindsTheFirstOfSeveralBytes) {
    const std::string text = "abcdefghijklmnopqrstuvwxyz\x80\xFF";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char* begin = text.data() + at;
        const char* end = text.data() + text.size();
        const char* kOrC = StringUtils::findFirstByte<'k', 'c'>(begin, end);
        const char* highByte = StringUtils::findFirstByte<'\xFF'>(begin, end);
        const char* zero = StringUtils::findFirstByte<'\0'>(begin, end);
        EXPECT_EQ(kOrC - text.data(), at <= 2 ? 2 : at <= 10 ? 10 : 28) << at;
        EXPECT_EQ(highByte - text.data(), at <= 27 ? 27 : 28) << at;
        EXPECT_EQ(zero, end) << at;
    }
}

TEST(StringUtilsTest, SplitterIsItsOwnSingleUseIterable) {
    LineSplitter splitter("x\ny\nz");
    EXPECT_EQ(&splitter.iterator(), &splitter);
    std::vector<std::string_view> first;
    for (auto line : splitter) {
        first.push_back(line);
        break;
    }
    std::vector<std::string_view> second;
    for (auto line : splitter) {
        second.push_back(line);
    }
    EXPECT_THAT(first, ElementsAre("x"));
    EXPECT_THAT(second, ElementsAre("y", "z"));
    EXPECT_FALSE(splitter.hasNext());
    EXPECT_EQ(splitter.next(), std::nullopt);
    EXPECT_FALSE(splitter.hasNext());
    EXPECT_THROW(splitter.remove(), UnsupportedOperationException);
}

TEST(StringUtilsTest, ReplacesLineBreaks) {
    struct Case {
        std::string text;
        char32_t replacement;
        std::string expected;
    };
    const Case cases[] = {
        {"a\r\nb\rc\u0085d\ne", U'\n', "a\nb\nc\nd\ne"},
        {"a\nb", U'\n', "a\nb"},
        {"plain", U'\n', "plain"},
        {"", U'\n', ""},
        {"a\nb\r\nc\u0085d", U' ', "a b c d"},
        {"\r\r\n\n\r", U'\r', "\r\r\r\r"},
        {"a\u0085b\nc", U'\u0085', "a\u0085b\u0085c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::replaceLineBreaks(c.text, c.replacement), c.expected) << c.text;
    }
    EXPECT_EQ(StringUtils::normalizeLineSeparatorsPlatformIndependent("x\r\ny\r"), "x\ny\n");
}

TEST(StringUtilsTest, ReplacementWithoutChangeKeepsTheBuffer) {
    std::string text(1000, 'x');
    const char* storage = text.data();
    std::string result = StringUtils::normalizeLineSeparatorsPlatformIndependent(std::move(text));
    EXPECT_EQ(result.data(), storage);
}

TEST(StringUtilsTest, EmptyMeansOnlyWhiteSpace) {
    struct Case {
        std::string_view text;
        bool empty;
    };
    const Case cases[] = {
        {"", true},       {" \t \n", true},        {"\u2003\u3000\x1C", true}, {"\u00A0", false},
        {"\u202F", false}, {" x ", false},          {"\u200B", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::isEmpty(c.text), c.empty) << c.text;
    }
}

TEST(StringUtilsTest, StripsOnePrefixOrSuffix) {
    EXPECT_EQ(StringUtils::stripPrefix("abc", "abc"), "");
    EXPECT_EQ(StringUtils::stripPrefix("abc", "b"), "abc");
    EXPECT_EQ(StringUtils::stripPrefix("abc", ""), "abc");
    EXPECT_EQ(StringUtils::stripPrefix("aab", "a"), "ab");
    EXPECT_EQ(StringUtils::stripSuffix("file.c::", ":"), "file.c:");
    EXPECT_EQ(StringUtils::stripSuffix("abc", "x"), "abc");
    EXPECT_EQ(StringUtils::stripSuffix("abc", ""), "abc");
}

TEST(StringUtilsTest, TruncatesInUtf16Units) {
    std::string fifty(50, 'a');
    std::string fiftyOne(51, 'a');
    struct Case {
        std::string text;
        int maxLength;
        std::string expected;
    };
    const Case cases[] = {
        {fifty, 50, fifty},
        {fiftyOne, 50, std::string(49, 'a') + "\u2026"},
        {"abc", 1, "\u2026"},
        {"a", 1, "a"},
        {"\u00E4\u00F6\u00FC\u00DF", 3, "\u00E4\u00F6\u2026"},  // counted in characters, not bytes
        {"a\U0001F600bc", 3, "a\u2026"},  // the two-unit character is not cut in half
        {"\U0001F600\U0001F600", 3, "\U0001F600\u2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::truncateWithEllipsis(c.text, c.maxLength), c.expected) << c.text;
    }
    EXPECT_EQ(StringUtils::truncate("abcdef", 4, "..."), "a...");
}

TEST(StringUtilsTest, TruncationBelowTheSuffixLengthFails) {
    for (int maxLength : {0, -1}) {
        try {
            StringUtils::truncateWithEllipsis("", maxLength);
            ADD_FAILURE() << maxLength;
        } catch (const AssertionError& error) {
            EXPECT_EQ(error.getMessage(), "Expected length >= suffix.length()");
        }
    }
    EXPECT_THROW(StringUtils::truncate("abcdef", 2, "..."), AssertionError);
}

TEST(StringUtilsTest, ConcatenatesTextForms) {
    struct Named {
        std::string toString() const { return "named"; }
    };
    EXPECT_EQ(StringUtils::concat(std::vector<int>{}, ","), "");
    EXPECT_EQ(StringUtils::concat(std::vector<int>{1, 2, 5}, ","), "1,2,5");
    EXPECT_EQ(StringUtils::concat(std::vector<std::string>{"a", "b"}, "\n"), "a\nb");
    std::vector<std::shared_ptr<Named>> nulls{nullptr};
    EXPECT_EQ(StringUtils::concat(nulls, ","), "null");
    std::vector<std::optional<Named>> mixed{Named{}, std::nullopt};
    EXPECT_EQ(StringUtils::concat(mixed, ", "), "named, null");
    std::vector<int> numbers{1, 2, 3};
    EXPECT_EQ(StringUtils::concat(numbers.begin() + 1, numbers.end(), ";"), "2;3");
}

TEST(StringUtilsTest, ContainsOneOfTheCandidates) {
    EXPECT_FALSE(StringUtils::containsOneOf("abc"));
    EXPECT_TRUE(StringUtils::containsOneOf("abc", ""));
    EXPECT_TRUE(StringUtils::containsOneOf("abc", "x", "bc"));
    EXPECT_FALSE(StringUtils::containsOneOf("abc", "x", "cb", std::string("ac")));
}

TEST(StringUtilsTest, DecodesStreamsAsUtf8WithoutMarkHandling) {
    ByteArrayInputStream marked("\xEF\xBB\xBF" "a\xFF"sv);
    EXPECT_EQ(StringUtils::fromInputStream(marked), "\uFEFFa\uFFFD");
    std::string large(5000, 'x');
    large += "\u00E4";  // a two-byte character across a chunk end is still whole
    ByteArrayInputStream big{std::string_view(large)};
    EXPECT_EQ(StringUtils::fromInputStream(big), large);
}

}  // namespace
