#pragma once

#include <source_location>
#include <string_view>

#include <spdlog/logger.h>

#include "foundation/errors/Throwable.hpp"
#include "foundation/logging/Marker.hpp"

namespace quorvane::foundation::logging {

/**
 * Log calls that carry more than spdlog's own records: a marker, an attached error, and the
 * caller's location. spdlog has no place for the first two, so they are attached to the
 * calling thread for the duration of the call; a logger context reads them with `current()`
 * while the record passes its logger. Plain spdlog calls simply have none.
 *
 *   LogCall::throwing(*LOGGER, error);            // ERROR, throwing marker, "Throwing", error attached
 *   LogCall::log(*LOGGER, spdlog::level::debug, "Reading " + path);
 */
class LogCall {
public:
    /** The marker of the call, or none. */
    const Marker* marker = nullptr;
    /** The error attached to the call, or none. */
    const quorvane::foundation::errors::Throwable* error = nullptr;

    /** The attachments of the log call this thread is making, or none outside such a call. */
    static const LogCall* current();

    /** Logs `message` at `level` with the caller's location, an optional marker and an optional error. */
    static void log(spdlog::logger& logger, spdlog::level::level_enum level, std::string_view message,
                    const Marker* marker = nullptr, const quorvane::foundation::errors::Throwable* error = nullptr,
                    std::source_location location = std::source_location::current());

    /** Records an error that is thrown or reported: level ERROR, the throwing marker, the message "Throwing". */
    static void throwing(spdlog::logger& logger, const quorvane::foundation::errors::Throwable& error,
                         std::source_location location = std::source_location::current());

    /** spdlog's form of a caller location. */
    static spdlog::source_loc toSourceLoc(const std::source_location& location);
};

}  // namespace quorvane::foundation::logging
