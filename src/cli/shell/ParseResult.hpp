#pragma once

#include <vector>

namespace CLI {
class App;
}

namespace quorvane::cli::shell {

class CommandLine;

/** A command line that parsed: the commands named on it, root first, and what was asked for. */
class ParseResult {
public:
    ParseResult(CommandLine& commandLine, std::vector<const CLI::App*> commands, const CLI::App* usageHelpCommand,
                bool versionHelpRequested)
        : commandLine_(&commandLine),
          commands_(std::move(commands)),
          usageHelpCommand_(usageHelpCommand),
          versionHelpRequested_(versionHelpRequested) {}

    CommandLine& commandLine() const { return *commandLine_; }

    /** The root command, then each sub-command named on the command line. */
    const std::vector<const CLI::App*>& commands() const { return commands_; }

    /** The last command named on the command line: the one that runs. */
    const CLI::App& lastCommand() const { return *commands_.back(); }

    /** The first command whose usage help was asked for (-h/--help), or none. */
    const CLI::App* usageHelpCommand() const { return usageHelpCommand_; }

    /** Whether -V/--version was given to any command. */
    bool isVersionHelpRequested() const { return versionHelpRequested_; }

private:
    CommandLine* commandLine_;
    std::vector<const CLI::App*> commands_;
    const CLI::App* usageHelpCommand_;
    bool versionHelpRequested_;
};

}  // namespace quorvane::cli::shell
