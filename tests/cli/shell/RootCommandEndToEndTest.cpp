#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProcessRunner.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::tests::support::ProcessOptions;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::ProcessRunner;
using quorvane::tests::support::TemporaryDirectory;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

constexpr const char* VERSION_LINE = "quorvane-build 0.1.2\n";
/** The version log line, exact but for the line number of the logging call. */
constexpr const char* VERSION_LOG_LINE =
    // g++ names the template parameter, clang the argument.
    "\x1b\\[1m\x1b\\[3m\\[VERSION\\] INFO at quorvane::cli::logging::ExecutionStrategy<[A-Za-z:]+>::logVersion"
    "\\(ExecutionStrategy\\.hpp:[0-9]+\\): quorvane-build 0\\.1\\.2\x1b\\[0m\n";

/** The text with its line breaks as blanks, for texts whose wrapping depends on the width. */
std::string unwrapped(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

struct UsageErrorCase {
    std::string name;
    std::vector<std::string> arguments;
    /** The lines before the synopsis. */
    std::string message;
    std::string usageOf;
    bool isGroup = false;
};

class UsageErrorTest : public testing::TestWithParam<UsageErrorCase> {};

TEST_P(UsageErrorTest, PrintsTheFaultsTheSynopsisOfTheCommandTypedAndWhereItsHelpIsWithStatus2) {
    const auto& param = GetParam();
    ProcessResult result = ProcessRunner::runTool(param.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, param.message + "\nUsage: " + param.usageOf + " [OPTIONS] [@<filename>...]" +
                              (param.isGroup ? " COMMAND" : "") + "\nRun '" + param.usageOf +
                              " --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(
    RootCommandEndToEndTest, UsageErrorTest,
    testing::Values(
        UsageErrorCase{"NoArguments", {}, "A sub-command is required: coverage, binarysize", "quorvane-build", true},
        UsageErrorCase{"GroupWithoutSubCommand",
                       {"coverage"},
                       "A sub-command is required: compact, testwise, raw-testwise",
                       "quorvane-build coverage",
                       true},
        UsageErrorCase{"OtherGroupWithoutSubCommand",
                       {"--stacktrace", "binarysize"},
                       "A sub-command is required: extract",
                       "quorvane-build binarysize",
                       true},
        UsageErrorCase{"UnknownOption", {"--bogus"}, "The following argument was not expected: --bogus", "quorvane-build",
                       true},
        UsageErrorCase{"UnknownSubCommand", {"coverage", "merge"}, "The following argument was not expected: merge",
                       "quorvane-build coverage", true},
        UsageErrorCase{"OptionOnGroupThatDoesNotDeclareIt",
                       {"coverage", "-o", "out.json", "compact"},
                       "The following arguments were not expected: -o out.json\n"
                       "Missing required options: -f/--format, -o/--output-file, -i/--input",
                       "quorvane-build coverage",
                       true},
        UsageErrorCase{"MissingArgumentFileStaysLiteral",
                       {"@no-such-argument-file"},
                       "The following argument was not expected: @no-such-argument-file",
                       "quorvane-build",
                       true},
        UsageErrorCase{"AllMissingRequiredOptionsInOneLine",
                       {"coverage", "compact"},
                       "Missing required options: -f/--format, -o/--output-file, -i/--input",
                       "quorvane-build coverage compact"},
        UsageErrorCase{"OneMissingRequiredOption",
                       {"binarysize", "extract", "-m", "a.map", "-o", "out.json"},
                       "Missing required option: -d/--dwarf",
                       "quorvane-build binarysize extract"},
        UsageErrorCase{"ShellGlobAfterInput",
                       {"coverage", "compact", "-f", "LCOV", "-o", "out.json", "-i", "dir/a.info", "dir/b.info",
                        "dir/c.info"},
                       "The following arguments were not expected: dir/b.info dir/c.info\n"
                       "-i/--input takes one path per use: write -i before each path (-i dir/a.info -i dir/b.info ...), "
                       "or give the folder that holds them once (-i dir).",
                       "quorvane-build coverage compact"},
        UsageErrorCase{"SecondPathAfterJoinedInputOfTheAliasWithMissingOutput",
                       {"coverage", "raw", "--input=tests/A", "other/B"},
                       "The following argument was not expected: other/B\n"
                       "-i/--input takes one path per use: write -i before each path (-i tests/A -i other/B ...), "
                       "or give the folder that holds them once.\n"
                       "Missing required option: -o/--output-file",
                       "quorvane-build coverage raw-testwise"},
        UsageErrorCase{"StrayArgumentAfterAnotherOptionGetsNoHint",
                       {"binarysize", "extract", "-m", "a.map", "-d", "a.dwarfdump", "-o", "out.json", "stray"},
                       "The following argument was not expected: stray",
                       "quorvane-build binarysize extract"}),
    [](const auto& info) { return info.param.name; });

struct VersionCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string out;
};

class VersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, PrintsVersionOnStandardOutputWithStatus0) {
    ProcessResult result = ProcessRunner::runTool(GetParam().arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    RootCommandEndToEndTest, VersionTest,
    testing::Values(VersionCase{"AtRoot", {"--version"}, VERSION_LINE},
                    VersionCase{"ShortAfterSubCommand", {"coverage", "compact", "-V"}, VERSION_LINE},
                    // Version wins over the missing sub-command and required options.
                    VersionCase{"OnGroup", {"binarysize", "--version"}, VERSION_LINE},
                    VersionCase{"WindowsName", {"-Dos.name=Windows 10", "--version"}, "quorvane-build.exe 0.1.2\n"},
                    VersionCase{"PropertyAfterOption", {"--version", "-Dos.name=Windows"}, "quorvane-build.exe 0.1.2\n"},
                    VersionCase{"OtherSystem", {"-Dos.name=Mac OS X", "--version"}, VERSION_LINE}),
    [](const auto& info) { return info.param.name; });

TEST(RootCommandEndToEndTest, HelpShowsDescriptionsCommandsAndFooter) {
    ProcessResult result = ProcessRunner::runTool({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out, StartsWith("Usage: quorvane-build [OPTIONS] [@<filename>...] COMMAND\n\n"
                                       "Quorvane CLI for usage in CI/CD.\n\nParameters:\n"));
    EXPECT_THAT(result.out, MatchesRegex("(.|\n)*\nOptions:\n      --stacktrace +Optional flag if stacktrace of errors "
                                         "should be logged\\.\n  -h, --help(.|\n)*  -V, --version(.|\n)*"));
    EXPECT_THAT(result.out, HasSubstr("\nCommands:\n  coverage    Subcommand for interacting with test coverage "
                                      "reports.\n  binarysize  Subcommand for extracting binary sizes from map "
                                      "files.\n\nRefer to <"));
    EXPECT_THAT(unwrapped(result.out), HasSubstr("> for further information. "));
}

TEST(RootCommandEndToEndTest, HelpOfACommandWinsOverItsRequirementsAndShowsItsOwnTexts) {
    ProcessResult result = ProcessRunner::runTool({"coverage", "raw", "-h"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, StartsWith("Usage: quorvane-build coverage raw-testwise [OPTIONS]"));
    EXPECT_THAT(result.out, HasSubstr("Converts multiple Bullseye reports to one raw testwise coverage report.\n "
                                      "Bullseye reports cannot be converted"));
    EXPECT_THAT(unwrapped(result.out), HasSubstr("/coverage-raw-testwise/> for further information. "));

    ProcessResult group = ProcessRunner::runTool({"coverage", "--help"});
    EXPECT_EQ(group.status, 0);
    EXPECT_THAT(group.out, MatchesRegex("(.|\n)*\n  compact +Converts[^\n]*\n(.|\n)*\n  testwise +Converts(.|\n)*"
                                        "\n  raw-testwise, raw +Converts(.|\n)*"));
}

TEST(RootCommandEndToEndTest, StacktraceBeforeOrAfterTheSubCommandLogsTheVersionLineFirst) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--stacktrace", "coverage", "raw", "-i", "missing-input", "-o", "missing-input/out.txt"},
             {"coverage", "raw", "-i", "missing-input", "-o", "missing-input/out.txt", "--stacktrace"},
             {"coverage", "--stacktrace", "raw", "-i", "missing-input", "-o", "missing-input/out.txt"},
         }) {
        ProcessResult result = ProcessRunner::runTool(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.err, MatchesRegex(std::string(VERSION_LOG_LINE) +
                                             "Input path missing-input does not exist or is not a valid directory\\.\n"));
    }
}

TEST(RootCommandEndToEndTest, StacktraceWithVersionLogsBeforeTheVersionIsPrinted) {
    ProcessOptions merged;
    merged.mergeErrorIntoOutput = true;
    ProcessResult result = ProcessRunner::runTool({"--version", "--stacktrace"}, merged);
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, MatchesRegex(std::string(VERSION_LOG_LINE) + "quorvane-build 0\\.1\\.2\n"));
}

TEST(RootCommandEndToEndTest, ArgumentFilesAreExpandedNestedAndQuoted) {
    TemporaryDirectory directory;
    directory.writeFile("outer.args", "# settings first\n\"-Dos.name=Windows Server\" @inner.args\n");
    directory.writeFile("inner.args", "  # only the version\n'--version'\n");
    ProcessOptions inDirectory;
    inDirectory.workingDirectory = directory.path();
    ProcessResult result = ProcessRunner::runTool({"@outer.args"}, inDirectory);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "quorvane-build.exe 0.1.2\n");

    directory.writeFile("loop.args", "--stacktrace @loop.args");
    ProcessResult loop = ProcessRunner::runTool({"@loop.args"}, inDirectory);
    EXPECT_EQ(loop.status, 2);
    EXPECT_EQ(loop.err, "Argument file loop.args includes itself\nUsage: quorvane-build [OPTIONS] [@<filename>...] "
                        "COMMAND\nRun 'quorvane-build --help' for more information.\n");
}

TEST(RootCommandEndToEndTest, RunningOutOfMemoryIsSaidPlainlyAndLeavesNoOutput) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    TemporaryDirectory directory;
    // A million lines in a million different pages need far more than the limit set below
    // (a range over every line would not: runs of full pages cost next to nothing).
    std::string report = "a.c\n";
    for (int page = 1; page <= 1000000; ++page) {
        report += std::to_string(page * 512) + "\n";
    }
    directory.writeFile("huge.simple", report);
    ProcessOptions inDirectory;
    inDirectory.workingDirectory = directory.path();
    ProcessResult result = ProcessRunner::run(
        "/bin/sh",
        {"-c", "ulimit -v 100000 && exec \"$0\" \"$@\"", QUORVANE_BUILD_EXECUTABLE, "coverage", "compact", "-f",
         "SIMPLE", "-i", "huge.simple", "-o", "out.json"},
        inDirectory);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("Out of memory: the input needs more memory than is available"));
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "out.json"));
#endif
}

}  // namespace
