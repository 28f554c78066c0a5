/*
 * Builds the command tree and drives one run from raw arguments to exit status. main creates a
 * RootCommand, has createCommandLine attach the logging options, version provider and tree to it,
 * prepares the arguments and executes them. Both ways out of main, a rejected argument and a
 * finished command, pass their status to ExitHelper::exit and so leave by an exception. The
 * command line refers back to the RootCommand, which therefore has to outlive it.
 */
#include "build/cli/RootCommand.hpp"

#include <iostream>

#include "build/cli/BinarySizeSubCommand.hpp"
#include "build/cli/binarysize/commands/ExtractBinarySizeCommand.hpp"
#include "build/cli/CoverageSubCommand.hpp"
#include "build/cli/DocumentationPages.hpp"
#include "build/cli/ExitHelper.hpp"
#include "build/cli/commandline/ArgumentFileExpander.hpp"
#include "build/cli/commandline/ParameterException.hpp"
#include "build/cli/coverage/commands/CompactCommand.hpp"
#include "build/cli/coverage/commands/RawTestwiseCommand.hpp"
#include "build/cli/coverage/commands/TestwiseCommand.hpp"
#include "cli/logging/ExecutionStrategy.hpp"
#include "lib/commons/resources/Resource.hpp"
#include "lib/commons/string/StringUtils.hpp"
#include "lib/commons/system/SystemProperties.hpp"
#include "lib/commons/system/SystemUtils.hpp"

namespace quorvane::build::cli {

using commandline::CommandDeclaration;
using commandline::CommandLine;
using halvenot::lib::commons::resources::Resource;
using halvenot::lib::commons::system::SystemUtils;

void RootCommand::declareCommands(CommandLine::Node root) {
    // addGroup returns the node of the new group, and the commands added to that node become its
    // children, so a group has to be declared before its commands.
    CommandLine::Node coverage = root.addGroup({
        .name = std::string(CoverageSubCommand::NAME),
        .description = std::string(CoverageSubCommand::DESCRIPTION),
    });
    coverage.addCommand<coverage::commands::CompactCommand>({
        .name = "compact",
        .description = "Converts multiple coverage reports to one Quorvane Compact Coverage report.",
        .footer = DocumentationPages::footer(DocumentationPages::COVERAGE_COMPACT),
    });
    coverage.addCommand<coverage::commands::TestwiseCommand>({
        .name = "testwise",
        .description = "Converts multiple reports to one Testwise Coverage report. For BULLSEYE reports, use the "
                       "raw-testwise command instead.",
        .footer = DocumentationPages::footer(DocumentationPages::COVERAGE_TESTWISE),
    });
    // Designated initializers must follow the member order of the declaration struct, so aliases
    // stands between name and description here.
    coverage.addCommand<coverage::commands::RawTestwiseCommand>({
        .name = "raw-testwise",
        .aliases = {"raw"},
        .description = "Converts multiple Bullseye reports to one raw testwise coverage report.\n"
                       " Bullseye reports cannot be converted via the testwise command, since the original source "
                       "code is needed for the conversion.\n"
                       " Thus, this packages the original reports into a single file that can be uploaded to "
                       "Quorvane where the conversion happens.",
        .footer = DocumentationPages::footer(DocumentationPages::COVERAGE_RAW_TESTWISE),
    });

    CommandLine::Node binarysize = root.addGroup({
        .name = std::string(BinarySizeSubCommand::NAME),
        .description = std::string(BinarySizeSubCommand::DESCRIPTION),
    });
    binarysize.addCommand<binarysize::commands::ExtractBinarySizeCommand>({
        .name = "extract",
        .description = "Extracts binary size data from a .map file into a non-code metric report.",
        .footer = DocumentationPages::footer(DocumentationPages::BINARYSIZE_EXTRACT),
    });
}

// The result keeps a callback into this object, so this RootCommand must stay alive and in place
// for as long as the command line is used.
std::unique_ptr<CommandLine> RootCommand::createCommandLine(std::ostream& out, std::ostream& err) {
    auto commandLine = std::make_unique<CommandLine>(
        CommandDeclaration{
            .name = std::string(NAME),
            .description = std::string(DESCRIPTION),
            .footer = DocumentationPages::footer(DocumentationPages::ROOT),
        },
        out, err);
    loggingOptions.declareOptions(*commandLine);
    commandLine->setVersionProvider([this] { return getVersion(); });
    declareCommands(commandLine->root());
    return commandLine;
}

void RootCommand::main(const std::vector<std::string>& arguments) {
    // Declared before commandLine and so destroyed after it, also when the ExitRequest unwinds
    // this function.
    RootCommand rootCommand;
    std::unique_ptr<CommandLine> commandLine = rootCommand.createCommandLine(std::cout, std::cerr);
    // Argument files first, so that settings written in them apply as well; then the
    // settings, before anything (the command's own name) depends on them.
    std::vector<std::string> prepared;
    try {
        // The inner call runs first: expand yields the full argument list, and
        // extractFromArguments then works on that list. Only a ParameterException is handled here;
        // other failures leave main as they are.
        prepared = halvenot::lib::commons::system::SystemProperties::extractFromArguments(
            commandline::ArgumentFileExpander::expand(arguments));
    } catch (const commandline::ParameterException& exception) {
        // The regular naming below is not reached on this path, so the name is set here before the
        // error is reported.
        commandLine->setCommandName(getRootCommandName());
        ExitHelper::exit(commandLine->handleParameterException(exception));
    }
    commandLine->setCommandName(getRootCommandName());
    // This switch and the execution strategy have to be in place before execute, which parses the
    // prepared arguments and runs the command.
    commandLine->setCaseInsensitiveEnumValuesAllowed(true);
    commandLine->setExecutionStrategy(
        std::make_unique<quorvane::cli::logging::ExecutionStrategy<logging::options::EQuorvaneBuildLoggingCategory>>(
            rootCommand.loggingOptions));
    // execute returns the status as a plain number; passing it to exit keeps the promise that main
    // does not return.
    ExitHelper::exit(commandLine->execute(prepared));
}

std::string RootCommand::getRootCommandName() {
    std::string name(NAME);
    // The name is put together anew on each call, so main can ask for it once the settings have
    // been applied.
    if (SystemUtils::getCurrentOperatingSystem() == SystemUtils::EOperatingSystem::WINDOWS) {
        name += ".exe";
    }
    return name;
}

std::vector<std::string> RootCommand::getVersion() const {
    // Read as it is: UTF-8, no byte-order-mark handling, nothing trimmed.
    auto stream = Resource::of<RootCommand>(VERSION_RESOURCE).getAsStream();
    // The whole text is copied into a string before the stream is closed, so nothing refers to the
    // stream afterwards.
    std::string version = halvenot::lib::commons::string::StringUtils::fromInputStream(*stream);
    stream->close();
    // A resource holding 1.2.3 gives the placeholder, a blank and 1.2.3; a line break at the end
    // of the resource would stay in the text.
    return {std::string(CommandLine::ROOT_COMMAND_NAME_PLACEHOLDER) + " " + version};
}

}  // namespace quorvane::build::cli
