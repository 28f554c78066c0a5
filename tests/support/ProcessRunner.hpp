#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::tests::support {

/** What a finished child process left behind. */
struct ProcessResult {
    /** The exit status; 128 + signal number when a signal ended the process. */
    int status = -1;
    std::string out;
    std::string err;
    /** True when the run was stopped because it exceeded its time limit. */
    bool timedOut = false;
};

/** How to run the child; every member has a sensible default. */
struct ProcessOptions {
    /** The working directory of the child; the test's own one when absent. */
    std::optional<std::filesystem::path> workingDirectory;
    /** Bytes fed to the child's standard input (closed afterwards; empty input by default). */
    std::string input;
    /** Writes the child's standard error into the same pipe as standard output (`out`), so
     *  the relative order of both streams is kept. */
    bool mergeErrorIntoOutput = false;
    /** The child is killed when it runs longer; the result then says `timedOut`. */
    std::chrono::milliseconds timeLimit{60000};
};

/**
 * Runs executables for end-to-end tests: arguments are passed as they are (no shell), both
 * output streams are captured completely, and the exit status is reported.
 */
class ProcessRunner {
public:
    ProcessRunner() = delete;

    /** Runs `executable` with `arguments` (without the program name). */
    static ProcessResult run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                             const ProcessOptions& options = {});

    /** Runs the tool's own executable, the one built beside the tests. */
    static ProcessResult runTool(const std::vector<std::string>& arguments, const ProcessOptions& options = {});
};

}  // namespace quorvane::tests::support
