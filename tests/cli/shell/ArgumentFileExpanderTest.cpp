#include "cli/shell/ArgumentFileExpander.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/shell/ParameterException.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::cli::shell::ArgumentFileExpander;
using quorvane::cli::shell::ParameterException;
using quorvane::tests::support::TemporaryDirectory;
using Arguments = std::vector<std::string>;

struct TokenizeCase {
    std::string name;
    std::string text;
    Arguments arguments;
};

class ArgumentFileTokenizeTest : public testing::TestWithParam<TokenizeCase> {};

TEST_P(ArgumentFileTokenizeTest, SplitsAtWhiteSpaceWithQuotesAndComments) {
    EXPECT_EQ(ArgumentFileExpander::tokenize(GetParam().text, "args"), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    ArgumentFileExpanderTest, ArgumentFileTokenizeTest,
    testing::Values(
        TokenizeCase{"Empty", "", {}},
        TokenizeCase{"WhiteSpaceOfAnyKind", " -i\ta\r\n-o\x0B" "b\xE2\x80\x83" "c\n", {"-i", "a", "-o", "b", "c"}},
        TokenizeCase{"DoubleAndSingleQuotes", "-i \"dir with blanks\" 'it\"s'", {"-i", "dir with blanks", "it\"s"}},
        TokenizeCase{"QuotedPartsJoinNeighbours", "--input=\"a b\"/c ''", {"--input=a b/c", ""}},
        TokenizeCase{"QuotesKeepLineBreaks", "'a\nb'", {"a\nb"}},
        TokenizeCase{"CommentLines", "# first\n  #second -x\n-a # not a comment\n#", {"-a", "#", "not", "a", "comment"}},
        TokenizeCase{"HashInsideArgument", "C#/x", {"C#/x"}},
        TokenizeCase{"NonAsciiText", "-i caf\xC3\xA9", {"-i", "caf\xC3\xA9"}}),
    [](const auto& info) { return info.param.name; });

TEST(ArgumentFileExpanderTest, UnterminatedQuoteIsAnInvalidCommandLine) {
    try {
        ArgumentFileExpander::tokenize("-i \"open", "my.args");
        FAIL() << "no exception";
    } catch (const ParameterException& exception) {
        EXPECT_EQ(exception.getMessage(), "Argument file my.args has an unterminated quote");
    }
}

class ArgumentFileExpandTest : public testing::Test {
protected:
    std::string file(const std::string& name, const std::string& content) {
        return "@" + directory.writeFile(name, content).string();
    }

    TemporaryDirectory directory;
};

TEST_F(ArgumentFileExpandTest, ReplacesFileArgumentsInPlaceAndNested) {
    std::string inner = file("inner.args", "\xEF\xBB\xBF-i b\n");
    std::string outer = file("outer.args", "-i a " + inner + " -u");
    EXPECT_EQ(ArgumentFileExpander::expand({"coverage", outer, "--stacktrace"}),
              (Arguments{"coverage", "-i", "a", "-i", "b", "-u", "--stacktrace"}));
    // The same file twice side by side is no cycle.
    EXPECT_EQ(ArgumentFileExpander::expand({inner, inner}), (Arguments{"-i", "b", "-i", "b"}));
}

TEST_F(ArgumentFileExpandTest, ArgumentsNamingNoReadableFileStayLiteral) {
    std::string directoryArgument = "@" + directory.path().string();
    Arguments literal{"@", "@missing.args", directoryArgument, "@/dev/null", "x@y"};
    EXPECT_EQ(ArgumentFileExpander::expand(literal), literal);
}

TEST_F(ArgumentFileExpandTest, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(ArgumentFileExpander::expand({file("bytes.args", "-i a\xFF" "b")}), (Arguments{"-i", "a\xEF\xBF\xBD" "b"}));
}

TEST_F(ArgumentFileExpandTest, CyclesAndTooDeepNestingAreInvalid) {
    std::string a = directory.path() / "a.args";
    std::string b = directory.path() / "b.args";
    file("a.args", "-x @" + b);
    file("b.args", "@" + a);
    EXPECT_THROW(ArgumentFileExpander::expand({"@" + a}), ParameterException);

    std::string next = file("level0.args", "--last");
    for (std::size_t level = 1; level < ArgumentFileExpander::MAXIMUM_NESTING_DEPTH; ++level) {
        next = file("level" + std::to_string(level) + ".args", next);
    }
    EXPECT_EQ(ArgumentFileExpander::expand({next}), (Arguments{"--last"}));
    std::string tooDeep = file("deepest.args", next);
    try {
        ArgumentFileExpander::expand({tooDeep});
        FAIL() << "no exception";
    } catch (const ParameterException& exception) {
        EXPECT_THAT(*exception.getMessage(), testing::EndsWith("level0.args is nested deeper than 16 files"));
    }
}

TEST_F(ArgumentFileExpandTest, ExpansionsThatMultiplyAreBounded) {
    auto failureOf = [](const std::string& argument) {
        try {
            ArgumentFileExpander::expand({argument});
        } catch (const ParameterException& exception) {
            return *exception.getMessage();
        }
        return std::string("no failure");
    };
    auto repeated = [](const std::string& text, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i) {
            out += text + " ";
        }
        return out;
    };
    // Ten references per file, five files deep: 100000 reads of the innermost file.
    std::string next = file("leaf.args", "");
    for (int level = 0; level < 5; ++level) {
        next = file("fan" + std::to_string(level) + ".args", repeated(next, 10));
    }
    EXPECT_THAT(failureOf(next), testing::EndsWith("exceeds the limit of 1000 argument files read"));

    std::string half = file("half.args", repeated("x", ArgumentFileExpander::MAXIMUM_ARGUMENTS / 2));
    EXPECT_EQ(ArgumentFileExpander::expand({half}).size(), ArgumentFileExpander::MAXIMUM_ARGUMENTS / 2);
    EXPECT_EQ(failureOf(file("thrice.args", repeated(half, 3))),
              "Argument files expand to more than 1000000 arguments");

    std::string large = file("large.args", "");
    std::filesystem::resize_file(large.substr(1), ArgumentFileExpander::MAXIMUM_BYTES_READ + 1);  // sparse
    EXPECT_THAT(failureOf(large), testing::EndsWith("large.args exceeds the limit of 256 MiB read from argument files"));
}

}  // namespace
