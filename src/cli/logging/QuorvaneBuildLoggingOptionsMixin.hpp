#pragma once

#include "cli/logging/EQuorvaneBuildLoggingCategory.hpp"
#include "cli/logging/ILoggingOptions.hpp"

namespace quorvane::cli::shell {
class CommandLine;
}

namespace quorvane::cli::logging {

/** The logging option of the root command: --stacktrace, accepted after every command of the tree. */
class QuorvaneBuildLoggingOptionsMixin : public quorvane::cli::logging::ILoggingOptions<EQuorvaneBuildLoggingCategory> {
public:
    static constexpr const char* STACKTRACE_OPTION = "--stacktrace";
    static constexpr const char* STACKTRACE_DESCRIPTION = "Optional flag if stacktrace of errors should be logged.";

    /** Always empty: the tool asks for trace output or nothing. */
    quorvane::cli::logging::CategorySet<EQuorvaneBuildLoggingCategory> getDebugCategories() const override { return {}; }

    quorvane::cli::logging::CategorySet<EQuorvaneBuildLoggingCategory> getTraceCategories() const override {
        return traceCategories;
    }

    /** With true, asks for trace output of every category; false changes nothing. */
    void setPrintStackTrace(bool printStackTrace);

    /** Declares --stacktrace as a flag of every command of the tree. */
    void declareOptions(quorvane::cli::shell::CommandLine& commandLine);

private:
    quorvane::cli::logging::CategorySet<EQuorvaneBuildLoggingCategory> traceCategories;
};

}  // namespace quorvane::cli::logging
