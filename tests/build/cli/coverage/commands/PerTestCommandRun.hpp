/*
 * Builds the argument list for one run of a coverage command and hands it to ProcessRunner. Every
 * input gets its own -i flag, and the extra arguments go last, so a test can add flags without
 * splitting a flag from its value.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProcessRunner.hpp"

namespace quorvane::tests::support {

/** Runs `coverage <command> -o output -i input...` followed by the extra arguments. */
inline ProcessResult runPerTestCommand(const std::string& command, const std::filesystem::path& output,
                                       const std::vector<std::filesystem::path>& inputs,
                                       const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments = {"coverage", command, "-o", output.string()};
    for (const std::filesystem::path& input : inputs) {
        arguments.insert(arguments.end(), {"-i", input.string()});
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return ProcessRunner::runTool(arguments);
}

}  // namespace quorvane::tests::support
