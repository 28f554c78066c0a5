#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

#include <spdlog/logger.h>

#include "foundation/logging/LoggerFactory.hpp"

namespace quorvane::foundation::logging {

/** A logger name fixed at compile time: each name gets an accessor of its own. */
template <std::size_t N>
struct LoggerName {
    // Implicit, so that a string literal names the logger where the accessor is used.
    constexpr LoggerName(const char (&text)[N]) { std::copy_n(text, N, chars); }

    constexpr std::string_view view() const { return std::string_view(chars, N - 1); }

    char chars[N];
};

/**
 * The logger of a type that logs, `namedLogger<"quorvane.reportparser.lcov.LcovReportHandler">()`:
 * asked for on first use, when the tool's logger context is installed, and kept for the run.
 */
template <LoggerName Name>
spdlog::logger& namedLogger() {
    static const std::shared_ptr<spdlog::logger> LOGGER = LoggerFactory::getLogger(Name.view());
    return *LOGGER;
}

}  // namespace quorvane::foundation::logging
