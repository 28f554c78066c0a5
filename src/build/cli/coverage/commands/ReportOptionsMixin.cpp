/*
 * Binds the required output option to the mixin's field, which commands can then read once parsing
 * has succeeded.
 */
#include "build/cli/coverage/commands/ReportOptionsMixin.hpp"

#include "build/cli/commandline/CommandOptions.hpp"

namespace quorvane::build::cli::coverage::commands {

void ReportOptionsMixin::declareOptions(commandline::CommandOptions& options) {
    options.text(OUTPUT_FILE_OPTION, outputFilePath, OUTPUT_FILE_DESCRIPTION,
                 {.label = OUTPUT_FILE_LABEL, .required = true});
}

}  // namespace quorvane::build::cli::coverage::commands
