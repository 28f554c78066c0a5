#include "cli/shell/UnavailableCommand.hpp"

#include "cli/logging/UserLogUtils.hpp"

namespace quorvane::cli::shell {

void UnavailableCommand::declareOptions(CommandOptions&) {}

int UnavailableCommand::call() {
    quorvane::cli::logging::UserLogUtils::notifyErrorWithoutStackTrace("The command '" + commandPath_ +
                                                        "' is not available in this build.");
    return 1;
}

}  // namespace quorvane::cli::shell
