#include "cli/shell/CommandLine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/coverage/ReportOptionsMixin.hpp"
#include "cli/shell/CommandOptions.hpp"
#include "cli/shell/ExitHelper.hpp"
#include "formats/ECoverageFormat.hpp"
#include "foundation/errors/AssertionError.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using namespace quorvane::cli::shell;
using quorvane::cli::shell::ExitHelper;
using quorvane::cli::coverage::ReportOptionsMixin;
using quorvane::formats::ECoverageFormat;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

/** What the test command does when it is called. */
enum class Behaviour { SUCCEED, THROW_EXCEPTION, FAIL_ASSERTION, EXIT };

/** A command with one option of every kind, the way real commands are written. */
class SampleCommand : public ICommand {
public:
    static inline SampleCommand* lastCalled = nullptr;
    static inline Behaviour behaviour = Behaviour::SUCCEED;

    std::optional<ECoverageFormat> format;
    ReportOptionsMixin reportOptions;
    std::vector<std::string> inputPathNames;
    std::optional<std::string> prefixes;
    bool includeUncoveredLines = false;

    void declareOptions(CommandOptions& options) override {
        options.enumeration<ECoverageFormat>("-f,--format", format, "Report format.",
                                             {.label = "<format>", .required = true});
        options.mixin(reportOptions);
        options.repeatable("-i,--input", inputPathNames, "An input.\n Can be used multiple times.",
                           {.label = "<inputPathName>", .required = true});
        options.text("-p,--strip-prefixes", prefixes, "Prefixes.");
        options.flag("-u,--include-uncovered-lines", includeUncoveredLines, "Optional flag.");
    }

    int call() override {
        lastCalled = this;
        switch (behaviour) {
            case Behaviour::THROW_EXCEPTION:
                throw quorvane::foundation::errors::IOException(
                    "Cannot read", quorvane::foundation::errors::EOFException("Reached EOF"));
            case Behaviour::FAIL_ASSERTION:
                throw quorvane::foundation::errors::AssertionError("Expected a line");
            case Behaviour::EXIT:
                ExitHelper::exit(1);
            case Behaviour::SUCCEED:
                break;
        }
        return 0;
    }
};

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override {
        SampleCommand::lastCalled = nullptr;
        SampleCommand::behaviour = Behaviour::SUCCEED;
        commandLine.setVersionProvider([] { return std::vector<std::string>{"${ROOT-COMMAND-NAME} 9.9"}; });
        commandLine.setCaseInsensitiveEnumValuesAllowed(true);
        commandLine.addInheritedFlag("--stacktrace", "Trace.", [this] { ++stacktraceGiven; });
        CommandLine::Node group = commandLine.root().addGroup({.name = "coverage", .description = "Coverage."});
        group.addCommand<SampleCommand>({.name = "sample", .aliases = {"s"}, .description = "Samples.\n Second line.",
                                         .footer = "Sample footer."});
    }

    int run(const std::vector<std::string>& arguments) { return commandLine.execute(arguments); }

    std::ostringstream out;
    std::ostringstream err;
    CommandLine commandLine{{.name = "tool", .description = "The tool.", .footer = "Root footer."}, out, err};
    int stacktraceGiven = 0;
};

TEST_F(CommandLineTest, StoresOptionValuesInTheCommandsFields) {
    ASSERT_EQ(run({"coverage", "s", "-f", "LcOv", "--output-file=out.json", "-i", "a", "--input", "b", "-ic", "-u",
                   "--stacktrace"}),
              0);
    ASSERT_NE(SampleCommand::lastCalled, nullptr);
    const SampleCommand& command = *SampleCommand::lastCalled;
    EXPECT_EQ(command.format, ECoverageFormat::LCOV);
    EXPECT_EQ(command.reportOptions.outputFilePath, "out.json");
    EXPECT_EQ(command.inputPathNames, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(command.prefixes, std::nullopt);
    EXPECT_TRUE(command.includeUncoveredLines);
    EXPECT_EQ(stacktraceGiven, 1);
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST_F(CommandLineTest, InheritedFlagIsAcceptedAfterEveryCommand) {
    ASSERT_EQ(run({"--stacktrace", "coverage", "--stacktrace", "sample", "-f", "gcov", "-o", "x", "-i", "y",
                   "--stacktrace", "-p", ""}),
              0);
    EXPECT_EQ(stacktraceGiven, 3);
    EXPECT_EQ(SampleCommand::lastCalled->prefixes, "");
}

struct InvalidCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;
    std::string usageOf;
};

class CommandLineInvalidTest : public CommandLineTest, public testing::WithParamInterface<InvalidCase> {};

TEST_P(CommandLineInvalidTest, PrintsMessageAndUsageOnStandardErrorWithStatus2) {
    EXPECT_EQ(run(GetParam().arguments), 2);
    EXPECT_EQ(SampleCommand::lastCalled, nullptr);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), GetParam().message + "\nUsage: " + GetParam().usageOf + " [OPTIONS] [@<filename>...]\nRun '" +
                             GetParam().usageOf + " --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineTest, CommandLineInvalidTest,
    testing::Values(
        InvalidCase{"RequiredOptionMissing", {"coverage", "sample", "-f", "LCOV", "-i", "a"},
                    "Missing required option: -o/--output-file", "tool coverage sample"},
        InvalidCase{"RequiredOptionsMissing", {"coverage", "s", "-u"},
                    "Missing required options: -f/--format, -o/--output-file, -i/--input", "tool coverage sample"},
        InvalidCase{"EnumerationValueUnknown",
                    {"coverage", "sample", "-f", "LCOVX", "-o", "x", "-i", "a"},
                    "--format: Invalid value 'LCOVX'; expected one of CLOVER, COBERTURA, QUORVANE_COMPACT_COVERAGE, CTC, "
                    "GCOV, DOT_COVER, GOLANG_COVERAGE, IEC_COVERAGE, JACOCO, LAUTERBACH_TRACE32, LCOV, LLVM, SIMPLE, "
                    "VS_COVERAGE, XCODE, JLINK_CSV (in any letter case)",
                    "tool coverage sample"},
        InvalidCase{"SecondValueOfOneUse", {"coverage", "sample", "-f", "LCOV", "-o", "x", "-i", "a", "b"},
                    "The following argument was not expected: b\n-i/--input takes one path per use: write -i before "
                    "each path (-i a -i b ...), or give the folder that holds them once.",
                    "tool coverage sample"},
        InvalidCase{"SecondValueOfJoinedShortUse", {"coverage", "sample", "-f", "LCOV", "-o", "x", "-id/a", "d/b"},
                    "The following argument was not expected: d/b\n-i/--input takes one path per use: write -i before "
                    "each path (-i d/a -i d/b ...), or give the folder that holds them once (-i d).",
                    "tool coverage sample"},
        InvalidCase{"StrayValueAfterSingleValueOption", {"coverage", "sample", "-f", "LCOV", "-o", "x", "y", "-i", "a"},
                    "The following argument was not expected: y", "tool coverage sample"},
        InvalidCase{"ValueMissing", {"coverage", "sample", "-i"}, "--input: 1 required <inputPathName> missing",
                    "tool coverage sample"},
        InvalidCase{"SingleValueOptionTwice",
                    {"coverage", "sample", "-f", "LCOV", "-o", "x", "-o", "y", "-i", "a"},
                    "--output-file: At Most 1 required but received 2",
                    "tool coverage sample"},
        InvalidCase{"SubCommandOfOtherGroupAfterCommand",
                    {"coverage", "sample", "-f", "LCOV", "-o", "x", "-i", "a", "coverage"},
                    "The following argument was not expected: coverage",
                    "tool coverage sample"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandLineTest, EnumerationValuesMatchExactlyWhenCaseInsensitivityIsOff) {
    commandLine.setCaseInsensitiveEnumValuesAllowed(false);
    EXPECT_EQ(run({"coverage", "sample", "-f", "lcov", "-o", "x", "-i", "a"}), 2);
    EXPECT_THAT(err.str(), StartsWith("--format: Invalid value 'lcov'"));
}

TEST_F(CommandLineTest, HelpAndVersionWinOverMissingRequirements) {
    EXPECT_EQ(run({"coverage", "sample", "--help"}), 0);
    EXPECT_THAT(out.str(), StartsWith("Usage: tool coverage sample [OPTIONS] [@<filename>...]\n\nSamples.\n Second "
                                      "line.\n\nParameters:\n"));
    out.str("");
    EXPECT_EQ(run({"coverage", "-V"}), 0);
    EXPECT_EQ(out.str(), "tool 9.9\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(SampleCommand::lastCalled, nullptr);
}

TEST_F(CommandLineTest, HelpListsOptionsInDeclarationOrderWithTheStandardOnesLast) {
    ASSERT_EQ(run({"coverage", "sample", "-h"}), 0);
    EXPECT_THAT(out.str(),
                HasSubstr("\nParameters:\n"
                          "  [@<filename>...]               One or more argument files containing options.\n"
                          "\nOptions:\n"
                          "  -f, --format=<format>          Report format.\n"
                          "  -o, --output-file=<outputFilePath>\n"
                          "                                 Path to which the report should be saved to.\n"
                          "  -i, --input=<inputPathName>    An input.\n"
                          "                                  Can be used multiple times.\n"
                          "  -p, --strip-prefixes=<strip-prefixes>\n"
                          "                                 Prefixes.\n"
                          "  -u, --include-uncovered-lines  Optional flag.\n"
                          "      --stacktrace               Trace.\n"
                          "  -h, --help                     Print this help message and exit\n"
                          "  -V, --version                  Display program version information and exit\n"
                          "\nSample footer.\n"));
}

TEST_F(CommandLineTest, GroupsInheritTheRootsFooterAndListTheirCommandsWithAliases) {
    ASSERT_EQ(run({"coverage", "--help"}), 0);
    EXPECT_THAT(out.str(), HasSubstr("\nCommands:\n  sample, s  Samples.\n\nRoot footer.\n"));
}

TEST_F(CommandLineTest, ExceptionOfTheCommandPrintsItsStackTraceWithStatus1) {
    SampleCommand::behaviour = Behaviour::THROW_EXCEPTION;
    EXPECT_EQ(run({"coverage", "sample", "-f", "LCOV", "-o", "x", "-i", "a"}), 1);
    EXPECT_THAT(err.str(), MatchesRegex("IOException: Cannot read\n\tat [^\n]*CommandLineTest.cpp:[0-9]+\\)\n"
                                        "Caused by: EOFException: Reached EOF\n\tat [^\n]*\n"));
}

TEST_F(CommandLineTest, AssertionFailuresAndExitRequestsPassOnToTheProcessEntry) {
    SampleCommand::behaviour = Behaviour::FAIL_ASSERTION;
    EXPECT_THROW(run({"coverage", "sample", "-f", "LCOV", "-o", "x", "-i", "a"}),
                 quorvane::foundation::errors::AssertionError);
    SampleCommand::behaviour = Behaviour::EXIT;
    CommandLine other{{.name = "tool"}, out, err};
    other.root().addCommand<SampleCommand>({.name = "sample"});
    try {
        other.execute({"sample", "-f", "LCOV", "-o", "x", "-i", "a"});
        FAIL() << "no exit request";
    } catch (const ExitHelper::ExitRequest& request) {
        EXPECT_EQ(request.getStatus(), 1);
    }
    EXPECT_EQ(err.str(), "");
}

TEST(CommandLineUnavailableTest, CommandNotInThisBuildSaysPlainlyItIsNotAvailable) {
    std::ostringstream out;
    std::ostringstream err;
    CommandLine commandLine{{.name = "tool", .description = "The tool."}, out, err};
    commandLine.root().addGroup({.name = "coverage", .description = "Coverage."}).addUnavailableCommand({
        .name = "later",
        .aliases = {"l"},
        .description = "Not yet.",
    });
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"coverage", "l", "-i", "tests", "-o", "out.txt"},
             {"coverage", "later"},
         }) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(commandLine.execute(arguments), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "The command 'coverage later' is not available in this build.\n");
        EXPECT_EQ(out.str() + err.str(), "");
    }
}

}  // namespace
