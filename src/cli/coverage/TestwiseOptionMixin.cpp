#include "cli/coverage/TestwiseOptionMixin.hpp"

#include "cli/shell/CommandOptions.hpp"
#include "cli/shell/DocumentationPages.hpp"

namespace quorvane::cli::coverage {

using quorvane::cli::shell::DocumentationPages;

void TestwiseOptionMixin::declareOptions(quorvane::cli::shell::CommandOptions& options) {
    options.repeatable(
        "-i,--input", inputPathNames,
        "Path of the directories containing report files that should be parsed.\n"
        " The metadata.json files found in the provided paths, or any of their subdirectories,\n"
        " are used to determine test uniformPaths, results and durations.\n"
        " Coverage reports found in a directory named after a coverage format, and placed inside the same "
        "directory as a metadata.json,\n"
        " will be merged and seen as the coverage belonging to the test specified in the metadata.\n"
        " Please have a look at " +
            std::string(DocumentationPages::COVERAGE_TESTWISE) +
            " for additional information.\n"
            " Can be used multiple times within the same command.",
        {.label = "<inputPathName>", .required = true});
    options.flag("-c,--complete", complete,
                 "By default, the generated testwise coverage report is flagged as \"partial\",\n"
                 " meaning testwise coverage in Quorvane for tests that are not included in this report is kept "
                 "unchanged.\n"
                 " If instead you'd like all tests that are not part of the generated report to be removed from "
                 "Quorvane\n"
                 " (e.g. because the tests were deleted meanwhile), you can mark the generated report as complete "
                 "with this flag.");
}

}  // namespace quorvane::cli::coverage
