#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <spdlog/logger.h>

namespace quorvane::foundation::logging {

/** Creates the loggers of the program; the tool installs its own context at start-up. */
class ILoggerContext {
public:
    virtual ~ILoggerContext() = default;
    /** The logger of this name, made on first request and handed out again afterwards. */
    virtual std::shared_ptr<spdlog::logger> getLogger(const std::string& name) = 0;
};

/**
 * The logging facade's entry: every logger is named after the qualified name of the
 * type that owns it (for example "quorvane.reportparser.CoverageReportParserBase").
 * Without an installed context loggers have no sink and print nothing.
 */
class LoggerFactory {
public:
    LoggerFactory() = delete;

    static std::shared_ptr<spdlog::logger> getLogger(std::string_view name);

    /**
     * Makes `context` the creator of all loggers requested from now on. Loggers handed out
     * before keep their old context, so the tool installs its own before asking for any.
     */
    static void installContext(std::shared_ptr<ILoggerContext> context);

    /** The context that creates the loggers now. */
    static std::shared_ptr<ILoggerContext> getContext();
};

}  // namespace quorvane::foundation::logging
