#include "cli/shell/OutputPathCheck.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "cli/logging/UserLogUtils.hpp"

namespace quorvane::cli::shell {

namespace {

/** "-o,--output-file" as the help shows it: "-o/--output-file". */
std::string displayed(std::string_view optionNames) {
    std::string text(optionNames);
    std::replace(text.begin(), text.end(), ',', '/');
    return text;
}

/** True when the path's last part is a directory by its form alone: "dir/", "dir/." or "..". */
bool namesADirectory(const std::filesystem::path& path) {
    const std::filesystem::path name = path.filename();
    return name.empty() || name == "." || name == "..";
}

}  // namespace

bool OutputPathCheck::refuseUnusableOutput(const std::filesystem::path& outputFile, std::string_view optionNames) {
    if (outputFile.empty()) {
        quorvane::cli::logging::UserLogUtils::notifyErrorWithoutStackTrace(
            "The output path is empty: give the path of the file to write with " + displayed(optionNames) + ".");
        return true;
    }
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(outputFile, error))) {
        quorvane::cli::logging::UserLogUtils::notifyErrorWithoutStackTrace(
            "File for output path already exists and will not be overridden.");
        return true;
    }
    if (namesADirectory(outputFile)) {
        quorvane::cli::logging::UserLogUtils::notifyErrorWithoutStackTrace("The output path '" + outputFile.string() +
                                                            "' names a directory: give the path of a file with " +
                                                            displayed(optionNames) + ".");
        return true;
    }
    return false;
}

bool OutputPathCheck::refuseMissingFolder(const std::filesystem::path& outputFile) {
    const std::filesystem::path folder = outputFile.parent_path();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status)) {
        return false;
    }
    quorvane::cli::logging::UserLogUtils::notifyErrorWithoutStackTrace(
        "The folder of the output path, " + folder.string() +
        (std::filesystem::exists(status) ? ", is not a directory." : ", does not exist: create it first."));
    return true;
}

}  // namespace quorvane::cli::shell
