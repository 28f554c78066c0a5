#pragma once

/*
 * The command tree of quorvane-build, and how a command plugs into it.
 *
 *   quorvane-build
 *     coverage              (group)
 *       compact
 *       testwise
 *       raw-testwise, raw
 *     binarysize            (group)
 *       extract
 *
 * A command is a small class deriving from quorvane::cli::shell::ICommand, with its option values as
 * public fields (all empty or false after the no-argument constructor):
 *
 *   class CompactCommand : public quorvane::cli::shell::ICommand {
 *   public:
 *       std::optional<ECoverageFormat> format;
 *       ReportOptionsMixin reportOptions;              // shared -o/--output-file
 *       std::vector<std::string> inputPathNames;
 *       bool includeUncoveredLines = false;
 *
 *       void declareOptions(quorvane::cli::shell::CommandOptions& options) override {
 *           options.enumeration<ECoverageFormat>("-f,--format", format, "Report format ...",
 *                                                {.label = "<format>", .required = true});
 *           options.mixin(reportOptions);
 *           options.repeatable("-i,--input", inputPathNames, "Path of ...",
 *                              {.label = "<inputPathName>", .required = true});
 *           options.flag("-u,--include-uncovered-lines", includeUncoveredLines, "Optional flag ...");
 *       }
 *       int call() override;                           // 0 on success, 1 after a message
 *   };
 *
 * CommandOptions (commandline/CommandOptions.hpp) declares text options (also optional ones),
 * repeatable options (one value per use), flags, enumeration options (constant names matched
 * regardless of case) and shared option groups (mixins with a `declareOptions` of their own:
 * ReportOptionsMixin, TestwiseOptionMixin). Options are shown in the help in declaration order;
 * -h/--help, -V/--version and --stacktrace are added to every command by the tree.
 *
 * The command's name, aliases, description and footer belong to the tree: they are declared in
 * one place, RootCommand::declareCommands (RootCommand.cpp). To plug a command in, replace its
 * `addUnavailableCommand` line there by `addCommand<YourCommand>` with the same declaration.
 * Until then its place answers "The command '...' is not available in this build." with
 * status 1 and accepts any argument.
 *
 * In `call`, write user messages with quorvane::cli::logging::UserLogUtils and end the run early with
 * ExitHelper::exit(status) (it unwinds, so destructors run). Let failures propagate as
 * exceptions: an Exception prints its stack trace on standard error and ends with status 1;
 * an AssertionError ends with status 1 through the process entry's uncaught-error report.
 * Loggers named below "quorvane.build.cli" print their calls when --stacktrace is given.
 */

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/logging/QuorvaneBuildLoggingOptionsMixin.hpp"
#include "cli/shell/CommandLine.hpp"

namespace quorvane::cli::shell {

/** The root command: the program's start-up, the command tree and the version text. */
class RootCommand {
public:
    static constexpr std::string_view NAME = "quorvane-build";
    static constexpr std::string_view DESCRIPTION = "Quorvane CLI for usage in CI/CD.";
    /** The embedded resource that holds the version number. */
    static constexpr std::string_view VERSION_RESOURCE = "/version.txt";

    /** --stacktrace, filled in by the parser wherever it appears on the command line. */
    quorvane::cli::logging::QuorvaneBuildLoggingOptionsMixin loggingOptions;

    /**
     * The start-up sequence: builds the command line, expands argument files, applies
     * -Dkey=value settings, names the root command, lets enumeration values match regardless
     * of case, installs the execution strategy, executes the arguments and ends the process
     * with the resulting status through ExitHelper::exit. Never returns.
     */
    [[noreturn]] static void main(const std::vector<std::string>& arguments);

    /** "quorvane-build", with ".exe" on Windows. */
    static std::string getRootCommandName();

    /** One line: the root-name placeholder, a blank and the embedded version text. */
    std::vector<std::string> getVersion() const;

    /** The command line over this root command with the whole tree, printing on the given streams. */
    std::unique_ptr<quorvane::cli::shell::CommandLine> createCommandLine(std::ostream& out, std::ostream& err);

    /** The tree below the root: the one place where commands are declared. */
    static void declareCommands(quorvane::cli::shell::CommandLine::Node root);
};

}  // namespace quorvane::cli::shell
