#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::cli::shell {
class CommandOptions;
}

namespace quorvane::cli::coverage {

/** The input options shared by the commands that read per-test folders. */
class TestwiseOptionMixin {
public:
    /** The file that marks a test's folder and describes the test. */
    static constexpr std::string_view METADATA_FILE_NAME = "metadata.json";

    /** The directories to search for tests, in command-line order. */
    std::vector<std::string> inputPathNames;
    /** Marks the report as complete instead of partial. */
    bool complete = false;

    void declareOptions(quorvane::cli::shell::CommandOptions& options);
};

}  // namespace quorvane::cli::coverage
