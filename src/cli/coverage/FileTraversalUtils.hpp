#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/coverage/TestInput.hpp"

namespace quorvane::cli::coverage {

/**
 * Finds the tests below the input directories of the per-test commands: every
 * "metadata.json" marks a test, and each direct sub-directory next to it is one format
 * folder whose report files are all regular files of its sub-tree except system file names.
 * Nothing is read from the files here, and folder names are not checked.
 */
class FileTraversalUtils {
public:
    FileTraversalUtils() = delete;

    /**
     * The tests below the inputs, in input order and, within an input, in walk order. A test
     * reached through two inputs is listed twice. An input that is no directory ends the run
     * with status 1; an input without tests only gets a message.
     */
    static std::vector<TestInput> retrieveTestInputsByInputPaths(const std::vector<std::string>& inputPathNames);

    /** Appends the test of one "metadata.json", or nothing when its directory cannot be listed. */
    static void addTestInputFromMetadata(const std::filesystem::path& metadataFile, std::vector<TestInput>& tests);
};

}  // namespace quorvane::cli::coverage
