#pragma once

#include "cli/shell/IExecutionStrategy.hpp"

namespace quorvane::cli::shell {

/**
 * The command line's default strategy: prints the usage help or the version text when asked
 * for (status 0), and otherwise runs the last command named on the command line and answers
 * its status. An Exception escaping the command is printed with its stack trace on standard
 * error (status 1); assertion failures and exit requests pass on to the process entry.
 */
class RunLast : public IExecutionStrategy {
public:
    int execute(ParseResult& parseResult) override;
};

}  // namespace quorvane::cli::shell
