#pragma once

#include <iosfwd>
#include <memory>
#include <string_view>

#include <spdlog/logger.h>

#include "foundation/errors/Throwable.hpp"
#include "foundation/logging/NamedLogger.hpp"

namespace quorvane::cli::logging {

/**
 * Messages for the user, independent of logging: always printed, one line each, on standard
 * output or standard error. Every line is flushed as it is written, so the two streams keep
 * the order of events when they end up in one place.
 */
class UserLogUtils {
public:
    UserLogUtils() = delete;

    static constexpr quorvane::foundation::logging::LoggerName LOGGER_NAME{"quorvane.build.cli.logging.UserLogUtils"};

    /** Writes the message as one line on standard output. */
    static void notifyMessage(std::string_view message);

    /** Writes the message as one line on standard error. */
    static void notifyErrorWithoutStackTrace(std::string_view message);

    /**
     * Writes the message as one line on standard error, then records the error with its
     * stack trace on the log (printed only when --stacktrace enabled logging).
     */
    static void notifyErrorWithStackTrace(std::string_view message,
                                          const quorvane::foundation::errors::Throwable& error);

private:
    static void writeLine(std::ostream& stream, std::string_view message);
    static std::ostream& out();
    static std::ostream& err();
    static spdlog::logger& LOG();
};

}  // namespace quorvane::cli::logging
