#pragma once

#include <string>

#include "foundation/errors/Exceptions.hpp"

namespace CLI {
class App;
}

namespace quorvane::cli::shell {

/**
 * An invalid command line: unknown option or sub-command, a missing required option or
 * sub-command, a value that cannot be converted, a broken argument file. It names the
 * command whose synopsis is shown with the message (status 2).
 */
class ParameterException
    : public quorvane::foundation::errors::ThrowableType<ParameterException,
                                                          quorvane::foundation::errors::RuntimeException> {
public:
    static constexpr std::string_view TYPE_NAME = "ParameterException";

    ParameterException(std::string message, const CLI::App* command,
                       std::source_location site = std::source_location::current())
        : ThrowableType(std::move(message), site), command_(command) {}

    /** The command concerned; none when the fault lies before any command was recognised. */
    const CLI::App* getCommand() const { return command_; }

private:
    const CLI::App* command_;
};

}  // namespace quorvane::cli::shell
