#include "cli/coverage/ReportOptionsMixin.hpp"

#include "cli/shell/CommandOptions.hpp"

namespace quorvane::cli::coverage {

void ReportOptionsMixin::declareOptions(quorvane::cli::shell::CommandOptions& options) {
    options.text(OUTPUT_FILE_OPTION, outputFilePath, OUTPUT_FILE_DESCRIPTION,
                 {.label = OUTPUT_FILE_LABEL, .required = true});
}

}  // namespace quorvane::cli::coverage
