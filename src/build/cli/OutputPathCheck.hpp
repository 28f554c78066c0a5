#pragma once

#include <filesystem>

namespace quorvane::build::cli {

/** The refusal of the commands to replace anything at their output path. */
class OutputPathCheck {
public:
    OutputPathCheck() = delete;

    /**
     * True, after the message "File for output path already exists and will not be
     * overridden." on standard error, when anything is at the path: a file, a directory,
     * or a link, also one that leads nowhere.
     */
    static bool refuseExistingOutput(const std::filesystem::path& outputFile);
};

}  // namespace quorvane::build::cli
