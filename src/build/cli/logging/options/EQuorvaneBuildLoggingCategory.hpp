/*
 * Gives the logging enumeration its constant names and its logger-name prefixes through two trait
 * specialisations. Generic code such as getLoggerPrefixes and isUniversal reaches the prefixes
 * through the second one, so a category's role follows from what that returns.
 */
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "cli/logging/ILoggingCategory.hpp"
#include "lib/commons/enums/EnumTraits.hpp"

namespace quorvane::build::cli::logging::options {

/** The tool's logging categories. */
enum class EQuorvaneBuildLoggingCategory {
    /** Universal: stands for every specific category. */
    ALL,
    /** Every logger of the command-line layer: commands, user messages, binary size analysis. */
    OTHER,
};

}  // namespace quorvane::build::cli::logging::options

template <>
struct halvenot::lib::commons::enums::EnumTraits<quorvane::build::cli::logging::options::EQuorvaneBuildLoggingCategory> {
    static constexpr std::string_view typeName = "EQuorvaneBuildLoggingCategory";
    static constexpr std::array<std::string_view, 2> names = {"ALL", "OTHER"};
};

template <>
struct quorvane::cli::logging::LoggingCategoryTraits<
    quorvane::build::cli::logging::options::EQuorvaneBuildLoggingCategory> {
    static std::span<const std::string_view> getLoggerPrefixes(
        quorvane::build::cli::logging::options::EQuorvaneBuildLoggingCategory category) {
        // Static storage matters because the returned span only refers to this array. The prefix
        // matches "quorvane.build.cli.logging.UserLogUtils" but not "quorvane.build.client", since
        // a "." must follow it.
        static constexpr std::array<std::string_view, 1> OTHER_PREFIXES = {"quorvane.build.cli"};
        if (category == quorvane::build::cli::logging::options::EQuorvaneBuildLoggingCategory::OTHER) {
            return OTHER_PREFIXES;
        }
        // The empty span makes ALL universal: specificCategories leaves it out and
        // expandAllCategory replaces it.
        return {};
    }
};
