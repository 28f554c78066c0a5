#pragma once

namespace quorvane::cli::shell {

class CommandOptions;

/**
 * A command of the tree that has an action. The command line creates one object per run
 * (no-argument constructor, every field empty or false), lets it bind its option fields in
 * `declareOptions`, stores the parsed values into those fields, and then runs `call`.
 */
class ICommand {
public:
    virtual ~ICommand() = default;

    /** Binds the command's own options and its shared option groups to its fields. */
    virtual void declareOptions(CommandOptions& options) = 0;

    /**
     * The command's action: answers the exit status, 0 on success and 1 when the command
     * refused to go on after a message on standard error. Exceptions derived from Exception
     * end the run with their stack trace on standard error and status 1.
     */
    virtual int call() = 0;
};

}  // namespace quorvane::cli::shell
