#pragma once

#include <string_view>

namespace quorvane::cli::coverage {

/** The command group `coverage`: no options, no action; its sub-commands are declared in RootCommand. */
class CoverageSubCommand {
public:
    CoverageSubCommand() = delete;

    static constexpr std::string_view NAME = "coverage";
    static constexpr std::string_view DESCRIPTION = "Subcommand for interacting with test coverage reports.";
};

}  // namespace quorvane::cli::coverage
