// The output path check of every command that writes a file, run as the built executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/DirectoryListing.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::tests::support::namesIn;
using quorvane::tests::support::ProcessOptions;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::ProcessRunner;
using quorvane::tests::support::TemporaryDirectory;

const std::string EXISTS = "File for output path already exists and will not be overridden.\n";

/** A command with valid inputs, its output option as the messages name it. */
struct Command {
    std::string name;
    std::vector<std::string> arguments;
    std::string option;
};

/** Inputs every command accepts, in a folder apart from the one the commands run in. */
std::vector<Command> commandsReadingFrom(const TemporaryDirectory& inputs) {
    const fs::path report = inputs.writeFile("report.simple", "src/a.c\n1-3\n");
    inputs.writeFile("test/metadata.json", R"({"testInfo":{"uniformPath":"suite/A"}})");
    inputs.writeFile("test/SIMPLE/report.txt", "src/a.c\n1-3\n");
    const std::string test = (inputs.path() / "test").string();
    const fs::path binarySize = fs::path(QUORVANE_SOURCE_DIR) / "tests" / "fixtures" / "BINARY_SIZE";
    return {
        {"compact", {"coverage", "compact", "-f", "SIMPLE", "-i", report.string()}, "-o/--output-file"},
        {"testwise", {"coverage", "testwise", "-i", test}, "-o/--output-file"},
        {"raw-testwise", {"coverage", "raw", "-i", test}, "-o/--output-file"},
        {"binarysize", {"binarysize", "extract", "-m", (binarySize / "elf-gcc-c-O2-dwarf5.map").string(), "-d",
                        (binarySize / "elf-gcc-c-O2-dwarf5.plain.dwarfdump").string()},
         "-o/--output"},
    };
}

TEST(OutputPathCheckEndToEndTest, RefusesAPathItCannotWriteAFileToWithoutCreatingAnything) {
    struct Case {
        std::string output;  // relative to the folder the command runs in, which holds "existing/"
        std::string err;     // with OPTION for the command's output option
    };
    const std::vector<Case> cases = {
        {"", "The output path is empty: give the path of the file to write with OPTION.\n"},
        {"newdir/", "The output path 'newdir/' names a directory: give the path of a file with OPTION.\n"},
        {"newdir/sub/.", "The output path 'newdir/sub/.' names a directory: give the path of a file with OPTION.\n"},
        {"existing/newdir/..", "The output path 'existing/newdir/..' names a directory: give the path of a file "
                               "with OPTION.\n"},
        {"existing", EXISTS},
        {"existing/", EXISTS},
    };
    TemporaryDirectory inputs;
    for (const Command& command : commandsReadingFrom(inputs)) {
        for (const Case& testCase : cases) {
            TemporaryDirectory workingDirectory;
            fs::create_directory(workingDirectory.path() / "existing");
            std::vector<std::string> arguments = command.arguments;
            arguments.insert(arguments.end(), {"-o", testCase.output});
            ProcessOptions options;
            options.workingDirectory = workingDirectory.path();
            ProcessResult result = ProcessRunner::runTool(arguments, options);

            std::string err = testCase.err;
            if (auto at = err.find("OPTION"); at != std::string::npos) {
                err.replace(at, 6, command.option);
            }
            const std::string where = command.name + " -o '" + testCase.output + "'";
            EXPECT_EQ(result.status, 1) << where;
            EXPECT_EQ(result.err, err) << where;
            EXPECT_EQ(namesIn(workingDirectory.path()), std::vector<std::string>{"existing"}) << where;
            EXPECT_TRUE(fs::is_empty(workingDirectory.path() / "existing")) << where;
        }
        // The same inputs with a path naming a new file: the refusals above were the output's doing.
        TemporaryDirectory workingDirectory;
        std::vector<std::string> arguments = command.arguments;
        arguments.insert(arguments.end(), {"-o", (workingDirectory.path() / "out.json").string()});
        ProcessResult result = ProcessRunner::runTool(arguments);
        EXPECT_EQ(result.status, 0) << command.name << ": " << result.err;
        EXPECT_EQ(namesIn(workingDirectory.path()), std::vector<std::string>{"out.json"}) << command.name;
    }
}

}  // namespace
