#pragma once

#include <array>
#include <span>
#include <string_view>

#include "cli/logging/ILoggingCategory.hpp"
#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::cli::logging {

/** The tool's logging categories. */
enum class EQuorvaneBuildLoggingCategory {
    /** Universal: stands for every specific category. */
    ALL,
    /** Every logger of the command-line layer: commands, user messages, binary size analysis. */
    OTHER,
};

}  // namespace quorvane::cli::logging

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::cli::logging::EQuorvaneBuildLoggingCategory> {
    static constexpr std::string_view typeName = "EQuorvaneBuildLoggingCategory";
    static constexpr std::array<std::string_view, 2> names = {"ALL", "OTHER"};
};

template <>
struct quorvane::cli::logging::LoggingCategoryTraits<
    quorvane::cli::logging::EQuorvaneBuildLoggingCategory> {
    static std::span<const std::string_view> getLoggerPrefixes(
        quorvane::cli::logging::EQuorvaneBuildLoggingCategory category) {
        static constexpr std::array<std::string_view, 1> OTHER_PREFIXES = {"quorvane.build.cli"};
        if (category == quorvane::cli::logging::EQuorvaneBuildLoggingCategory::OTHER) {
            return OTHER_PREFIXES;
        }
        return {};
    }
};
