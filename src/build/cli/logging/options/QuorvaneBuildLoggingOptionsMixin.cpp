/*
 * Turns --stacktrace into a trace request for ALL, which ExecutionStrategy expands to the specific
 * categories once parsing is done.
 */
#include "build/cli/logging/options/QuorvaneBuildLoggingOptionsMixin.hpp"

#include "build/cli/commandline/CommandLine.hpp"

namespace quorvane::build::cli::logging::options {

void QuorvaneBuildLoggingOptionsMixin::setPrintStackTrace(bool printStackTrace) {
    if (printStackTrace) {
        traceCategories = {EQuorvaneBuildLoggingCategory::ALL};
    }
}

void QuorvaneBuildLoggingOptionsMixin::declareOptions(commandline::CommandLine& commandLine) {
    // The action captures this, so the mixin must outlive its use by the command line.
    commandLine.addInheritedFlag(STACKTRACE_OPTION, STACKTRACE_DESCRIPTION, [this] { setPrintStackTrace(true); });
}

}  // namespace quorvane::build::cli::logging::options
