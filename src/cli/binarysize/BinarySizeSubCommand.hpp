#pragma once

#include <string_view>

namespace quorvane::cli::binarysize {

/** The command group `binarysize`: no options, no action; its sub-commands are declared in RootCommand. */
class BinarySizeSubCommand {
public:
    BinarySizeSubCommand() = delete;

    static constexpr std::string_view NAME = "binarysize";
    static constexpr std::string_view DESCRIPTION = "Subcommand for extracting binary sizes from map files.";
};

}  // namespace quorvane::cli::binarysize
