#pragma once

#include <filesystem>
#include <string_view>

namespace quorvane::cli::shell {

/**
 * The check every command makes of its output path before it reads anything: it refuses a
 * path it could not write a file to, and it never replaces anything.
 */
class OutputPathCheck {
public:
    OutputPathCheck() = delete;

    /**
     * True, after one line on standard error, when the command must not go on; nothing is
     * created or changed either way. Refused are: an empty path (the message names the
     * option, given as declared, e.g. "-o,--output-file"); anything at the path, a file, a
     * directory or a link, also one that leads nowhere ("File for output path already exists
     * and will not be overridden."); and a path that can only name a directory (it ends in a
     * separator, "." or ".."), which writing would otherwise create before failing.
     */
    static bool refuseUnusableOutput(const std::filesystem::path& outputFile, std::string_view optionNames);

    /**
     * For a command that does not create the output's folder: true, after one line on
     * standard error, when that folder does not exist or is no directory, so that the run
     * stops before it reads its inputs. A bare file name lies in the working directory.
     */
    static bool refuseMissingFolder(const std::filesystem::path& outputFile);
};

}  // namespace quorvane::cli::shell
