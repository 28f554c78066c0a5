#pragma once

#include "cli/logging/CommandLineLoggerContext.hpp"
#include "cli/logging/EQuorvaneBuildLoggingCategory.hpp"

namespace quorvane::cli::logging {

/** The factory of the tool's logger context, over the tool's logging categories. */
class QuorvaneBuildLoggerContextFactory
    : public quorvane::cli::logging::CommandLineLoggerContext<quorvane::cli::logging::EQuorvaneBuildLoggingCategory>::Factory {
public:
    using Context = quorvane::cli::logging::CommandLineLoggerContext<quorvane::cli::logging::EQuorvaneBuildLoggingCategory>;

    /**
     * Points the logging facade at a new factory's context. The process entry calls it
     * before anything asks for a logger, so that every logger of the program comes from it.
     */
    static void install();
};

}  // namespace quorvane::cli::logging
