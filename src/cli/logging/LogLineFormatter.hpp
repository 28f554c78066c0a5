#pragma once

#include <string>
#include <string_view>

#include <spdlog/common.h>

#include "foundation/errors/Throwable.hpp"

namespace quorvane::cli::logging {

/**
 * The text of one log line on the command line:
 *
 *   style + "[" + tag + "] " + LEVEL + " at " + location + ": " + message
 *         [+ "\n" + stack trace of the attached error] + reset
 *
 * The style codes are select-graphic-rendition sequences chosen by the level and written
 * whether or not the stream is a terminal: bold and italic above DEBUG, italic for DEBUG,
 * faint and italic for TRACE.
 */
class LogLineFormatter {
public:
    LogLineFormatter() = delete;

    static constexpr std::string_view RESET = "\x1b[0m";
    static constexpr std::string_view UNKNOWN_LOCATION = "???";

    static std::string format(spdlog::level::level_enum level, std::string_view tag,
                              const spdlog::source_loc& location, std::string_view message,
                              const quorvane::foundation::errors::Throwable* error);

    static std::string_view styleFor(spdlog::level::level_enum level);

    /** "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE" (spdlog's critical is FATAL). */
    static std::string_view levelName(spdlog::level::level_enum level);

    /** "function(File.cpp:42)": the calling function's qualified name, its file's name and line; "???" when unknown. */
    static std::string formatLocation(const spdlog::source_loc& location);

    /**
     * The qualified name inside a compiler's function signature: return type, parameter
     * list and qualifiers dropped ("void a::B::f(int) const" gives "a::B::f").
     */
    static std::string qualifiedFunctionName(std::string_view signature);
};

}  // namespace quorvane::cli::logging
