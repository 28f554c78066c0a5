/*
 * Binds no options, and its action only reports the stored command path as an error, so a caller
 * never mistakes the run for success.
 */
#include "build/cli/commandline/UnavailableCommand.hpp"

#include "build/cli/logging/UserLogUtils.hpp"

namespace quorvane::build::cli::commandline {

void UnavailableCommand::declareOptions(CommandOptions&) {}

int UnavailableCommand::call() {
    logging::UserLogUtils::notifyErrorWithoutStackTrace("The command '" + commandPath_ +
                                                        "' is not available in this build.");
    return 1;
}

}  // namespace quorvane::build::cli::commandline
