#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/shell/CommandDeclaration.hpp"
#include "cli/shell/ICommand.hpp"
#include "cli/shell/IExecutionStrategy.hpp"
#include "cli/shell/ParseResult.hpp"

namespace CLI {
class App;
}

namespace quorvane::cli::shell {

class ParameterException;

/**
 * The command tree and its parser (CLI11 underneath): commands with descriptions, footers
 * and aliases, command groups that require a sub-command, the standard options -h/--help and
 * -V/--version on every command, inherited flags, usage help, and the execution of a parsed
 * command line through an exchangeable strategy.
 *
 * Help and version requests win over missing required options and sub-commands; every other
 * fault of the command line prints its message (all missing required options in one line;
 * for paths after a repeatable option's value, how to pass several), the synopsis of the
 * command concerned and where its full help is, on standard error, and answers status 2.
 */
class CommandLine {
public:
    static constexpr const char* HELP_OPTION = "-h,--help";
    static constexpr const char* HELP_DESCRIPTION = "Print this help message and exit";
    static constexpr const char* VERSION_OPTION = "-V,--version";
    static constexpr const char* VERSION_DESCRIPTION = "Display program version information and exit";
    /** Replaced by the root command's name in the version text. */
    static constexpr const char* ROOT_COMMAND_NAME_PLACEHOLDER = "${ROOT-COMMAND-NAME}";
    /** The usage help's entry for argument files. */
    static constexpr const char* ARGUMENT_FILE_LABEL = "[@<filename>...]";
    static constexpr const char* ARGUMENT_FILE_DESCRIPTION = "One or more argument files containing options.";

    /** One command of the tree, through which its sub-commands are declared. */
    class Node {
    public:
        /** A command group: no action of its own, a sub-command must be given. */
        Node addGroup(const CommandDeclaration& declaration) const;

        /** A command whose action is `Command::call`; the object is made here, once per run. */
        template <std::derived_from<ICommand> Command>
        Node addCommand(const CommandDeclaration& declaration) const {
            return add(declaration, std::make_unique<Command>());
        }

        /** A command whose work is not part of this build: it accepts any argument and says so (status 1). */
        Node addUnavailableCommand(const CommandDeclaration& declaration) const;

        /** A command with `command` as its action, or a group when `command` is none. */
        Node add(const CommandDeclaration& declaration, std::unique_ptr<ICommand> command) const;

        CLI::App& app() const { return *app_; }

    private:
        friend class CommandLine;
        Node(CommandLine& commandLine, CLI::App& app) : commandLine_(&commandLine), app_(&app) {}

        CommandLine* commandLine_;
        CLI::App* app_;
    };

    /** A command line whose root is a group named and described by `root`. */
    explicit CommandLine(const CommandDeclaration& root);
    /** The same, printing on the given streams instead of standard output and standard error. */
    CommandLine(const CommandDeclaration& root, std::ostream& out, std::ostream& err);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    Node root();

    void setCommandName(const std::string& name);
    std::string getCommandName() const;

    /** The lines of the version text; `ROOT_COMMAND_NAME_PLACEHOLDER` is replaced when printed. */
    void setVersionProvider(std::function<std::vector<std::string>()> provider);
    std::vector<std::string> getVersionLines() const;

    void setCaseInsensitiveEnumValuesAllowed(bool allowed) { caseInsensitiveEnumValues_ = allowed; }
    bool isCaseInsensitiveEnumValuesAllowed() const { return caseInsensitiveEnumValues_; }

    /**
     * A flag accepted on every command of the tree, also on those declared later; `onGiven`
     * runs when it appears after any of them.
     */
    void addInheritedFlag(const std::string& names, const std::string& description, std::function<void()> onGiven);

    void setExecutionStrategy(std::unique_ptr<IExecutionStrategy> strategy);

    std::ostream& out() const { return *out_; }
    std::ostream& err() const { return *err_; }

    /** Parses the arguments (argument files already expanded); throws ParameterException when invalid. */
    ParseResult parseArgs(const std::vector<std::string>& arguments);

    /** Parses and runs the arguments with the execution strategy; answers the exit status. */
    int execute(const std::vector<std::string>& arguments);

    /** Prints the fault's message and the synopsis of the command concerned on standard error; answers 2. */
    int handleParameterException(const ParameterException& exception);

    /** The usage help of `command`, wrapped to the terminal width of `stream` when one is known. */
    void printUsage(const CLI::App& command, std::ostream& stream) const;
    std::string getUsageMessage(const CLI::App& command, std::size_t width) const;

    /** The command's action, none for a group. */
    ICommand* commandOf(const CLI::App& command) const;

    /** The names from the root to `command`, joined by blanks ("quorvane-build coverage compact"). */
    std::string qualifiedName(const CLI::App& command) const;

private:
    struct InheritedFlag {
        std::string names;
        std::string description;
        std::function<void()> onGiven;
    };

    void declareStandardOptions(CLI::App& app);
    void applyInheritedFlag(CLI::App& app, const InheritedFlag& flag);

    std::unique_ptr<CLI::App> root_;
    std::ostream* out_;
    std::ostream* err_;
    std::map<const CLI::App*, std::unique_ptr<ICommand>> commands_;
    std::vector<CLI::App*> allApps_;
    std::vector<InheritedFlag> inheritedFlags_;
    std::function<std::vector<std::string>()> versionProvider_;
    std::unique_ptr<IExecutionStrategy> executionStrategy_;
    bool caseInsensitiveEnumValues_ = false;
};

}  // namespace quorvane::cli::shell
