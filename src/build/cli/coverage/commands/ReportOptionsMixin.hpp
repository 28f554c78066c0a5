#pragma once

#include <string>

namespace quorvane::build::cli::commandline {
class CommandOptions;
}

namespace quorvane::build::cli::coverage::commands {

/** The output option shared by the report-writing coverage commands. */
class ReportOptionsMixin {
public:
    static constexpr const char* OUTPUT_FILE_OPTION = "-o,--output-file";
    static constexpr const char* OUTPUT_FILE_LABEL = "<outputFilePath>";
    static constexpr const char* OUTPUT_FILE_DESCRIPTION = "Path to which the report should be saved to.";

    /** Where the report goes, as written on the command line. */
    std::string outputFilePath;

    void declareOptions(commandline::CommandOptions& options);
};

}  // namespace quorvane::build::cli::coverage::commands
