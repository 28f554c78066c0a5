#pragma once

#include <string>

namespace quorvane::cli::shell {
class CommandOptions;
}

namespace quorvane::cli::coverage {

/** The output option shared by the report-writing coverage commands. */
class ReportOptionsMixin {
public:
    static constexpr const char* OUTPUT_FILE_OPTION = "-o,--output-file";
    static constexpr const char* OUTPUT_FILE_LABEL = "<outputFilePath>";
    static constexpr const char* OUTPUT_FILE_DESCRIPTION = "Path to which the report should be saved to.";

    /** Where the report goes, as written on the command line. */
    std::string outputFilePath;

    void declareOptions(quorvane::cli::shell::CommandOptions& options);
};

}  // namespace quorvane::cli::coverage
