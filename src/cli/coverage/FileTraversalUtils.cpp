#include "cli/coverage/FileTraversalUtils.hpp"

#include <optional>
#include <system_error>

#include "cli/coverage/TestwiseOptionMixin.hpp"
#include "cli/logging/UserLogUtils.hpp"
#include "cli/shell/ExitHelper.hpp"
#include "foundation/io/FileSystemUtils.hpp"

namespace quorvane::cli::coverage {

using quorvane::cli::shell::ExitHelper;

namespace fs = std::filesystem;

using quorvane::foundation::io::FileSystemUtils;
using quorvane::cli::logging::UserLogUtils;

namespace {

/** The direct sub-directories (links to directories included) in listing order; none when listing fails. */
std::optional<std::vector<fs::path>> listSubDirectories(const fs::path& directory) {
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<fs::path> subDirectories;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code ignored;
        if (entries->is_directory(ignored)) {
            subDirectories.push_back(entries->path());
        }
    }
    if (error) {
        return std::nullopt;
    }
    return subDirectories;
}

// Only regular files (or links to them) are reports: reading a pipe, a socket or a device
// could block or fail, and a dangling link holds nothing.
bool isReportFile(const fs::path& entry) {
    std::error_code ignored;
    return fs::is_regular_file(entry, ignored) && !FileSystemUtils::isSystemFileName(entry.filename().string());
}

}  // namespace

std::vector<TestInput> FileTraversalUtils::retrieveTestInputsByInputPaths(const std::vector<std::string>& inputPathNames) {
    std::vector<TestInput> tests;
    for (const std::string& name : inputPathNames) {
        fs::path input(name);
        std::error_code error;
        if (!fs::is_directory(input, error)) {
            UserLogUtils::notifyErrorWithoutStackTrace("Input path " + name +
                                                       " does not exist or is not a valid directory.");
            ExitHelper::exit(1);
        }
        std::vector<fs::path> metadataFiles = FileSystemUtils::listFilesRecursively(
            input, [](const fs::path& entry) { return entry.filename() == TestwiseOptionMixin::METADATA_FILE_NAME; });
        if (metadataFiles.empty()) {
            UserLogUtils::notifyErrorWithoutStackTrace("No metadata.json found in input path or any descendant.");
            continue;
        }
        for (const fs::path& metadataFile : metadataFiles) {
            addTestInputFromMetadata(metadataFile, tests);
        }
    }
    return tests;
}

void FileTraversalUtils::addTestInputFromMetadata(const fs::path& metadataFile, std::vector<TestInput>& tests) {
    fs::path testDirectory = metadataFile.parent_path();
    std::optional<std::vector<fs::path>> subDirectories = listSubDirectories(testDirectory);
    if (!subDirectories) {
        std::error_code ignored;
        UserLogUtils::notifyErrorWithoutStackTrace(
            "There are no folders with coverage reports present in the test directory " +
            fs::absolute(testDirectory, ignored).string());
        return;
    }
    std::vector<TestInput::FormatFolder> formatFolders;
    for (const fs::path& folder : *subDirectories) {
        std::vector<fs::path> reports = FileSystemUtils::listFilesRecursively(folder, isReportFile);
        if (reports.empty()) {
            UserLogUtils::notifyMessage("No coverage reports found for provided coverage directory " +
                                        folder.string() + ".");
            continue;
        }
        formatFolders.emplace_back(folder.filename().string(), std::move(reports));
    }
    tests.emplace_back(metadataFile, std::move(formatFolders));
}

}  // namespace quorvane::cli::coverage
