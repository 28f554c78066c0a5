#pragma once

namespace quorvane::cli::shell {

class ParseResult;

/** What happens with a command line that parsed; answers the exit status. */
class IExecutionStrategy {
public:
    virtual ~IExecutionStrategy() = default;
    virtual int execute(ParseResult& parseResult) = 0;
};

}  // namespace quorvane::cli::shell
