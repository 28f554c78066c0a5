#include "cli/shell/RunLast.hpp"

#include "cli/shell/CommandLine.hpp"
#include "cli/shell/ICommand.hpp"
#include "cli/shell/ParseResult.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace quorvane::cli::shell {

using quorvane::foundation::errors::Exception;
using quorvane::foundation::errors::IllegalStateException;

int RunLast::execute(ParseResult& parseResult) {
    CommandLine& commandLine = parseResult.commandLine();
    if (const CLI::App* helpCommand = parseResult.usageHelpCommand()) {
        commandLine.printUsage(*helpCommand, commandLine.out());
        return 0;
    }
    if (parseResult.isVersionHelpRequested()) {
        for (const auto& line : commandLine.getVersionLines()) {
            commandLine.out() << line << '\n';
        }
        commandLine.out().flush();
        return 0;
    }
    ICommand* command = commandLine.commandOf(parseResult.lastCommand());
    if (command == nullptr) {
        // The parser requires a sub-command below every group, so this is a defect of the tree.
        throw IllegalStateException("The command " + commandLine.qualifiedName(parseResult.lastCommand()) +
                                    " has no action");
    }
    try {
        return command->call();
    } catch (const Exception& error) {
        commandLine.err() << error.stackTrace() << '\n';
        commandLine.err().flush();
        return 1;
    }
}

}  // namespace quorvane::cli::shell
