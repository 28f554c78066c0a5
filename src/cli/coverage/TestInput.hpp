#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::cli::coverage {

/**
 * One test found below an input directory: its "metadata.json" and, per format folder
 * next to it, the report files found below that folder. Folders are kept in the order
 * the directory listing gave them, so that a run over the same tree always processes
 * them, and records their paths, in the same order. A folder without report files has
 * no entry.
 */
class TestInput {
public:
    using FormatFolder = std::pair<std::string, std::vector<std::filesystem::path>>;

    TestInput(std::filesystem::path metadataFile, std::vector<FormatFolder> coverageFormatToFiles)
        : metadataFile_(std::move(metadataFile)), coverageFormatToFiles_(std::move(coverageFormatToFiles)) {}

    /** The path of the test's "metadata.json", as built while walking the input directory. */
    const std::filesystem::path& getMetadataFile() const { return metadataFile_; }

    /** Folder name (exactly as on disk) -> report files, in listing order; names are unique. */
    const std::vector<FormatFolder>& getCoverageFormatToFiles() const { return coverageFormatToFiles_; }

    /** The report files of the folder with exactly this name; none when the test has no such folder. */
    const std::vector<std::filesystem::path>* findFiles(std::string_view folderName) const;

    bool operator==(const TestInput& other) const = default;

private:
    std::filesystem::path metadataFile_;
    std::vector<FormatFolder> coverageFormatToFiles_;
};

}  // namespace quorvane::cli::coverage

template <>
struct std::hash<quorvane::cli::coverage::TestInput> {
    std::size_t operator()(const quorvane::cli::coverage::TestInput& input) const noexcept;
};
