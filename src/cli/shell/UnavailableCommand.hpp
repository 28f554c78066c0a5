#pragma once

#include <string>

#include "cli/shell/ICommand.hpp"

namespace quorvane::cli::shell {

/**
 * Holds the place of a command whose work is not part of this build: it accepts any
 * argument, prints plainly that the command is not available, and ends with status 1.
 */
class UnavailableCommand : public ICommand {
public:
    /** `commandPath` names the command below the root, e.g. "coverage testwise". */
    explicit UnavailableCommand(std::string commandPath) : commandPath_(std::move(commandPath)) {}

    void declareOptions(CommandOptions& options) override;
    int call() override;

private:
    std::string commandPath_;
};

}  // namespace quorvane::cli::shell
