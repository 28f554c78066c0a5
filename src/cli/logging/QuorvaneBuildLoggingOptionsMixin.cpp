#include "cli/logging/QuorvaneBuildLoggingOptionsMixin.hpp"

#include "cli/shell/CommandLine.hpp"

namespace quorvane::cli::logging {

void QuorvaneBuildLoggingOptionsMixin::setPrintStackTrace(bool printStackTrace) {
    if (printStackTrace) {
        traceCategories = {EQuorvaneBuildLoggingCategory::ALL};
    }
}

void QuorvaneBuildLoggingOptionsMixin::declareOptions(quorvane::cli::shell::CommandLine& commandLine) {
    commandLine.addInheritedFlag(STACKTRACE_OPTION, STACKTRACE_DESCRIPTION, [this] { setPrintStackTrace(true); });
}

}  // namespace quorvane::cli::logging
