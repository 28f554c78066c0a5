#include "cli/shell/RootCommand.hpp"

#include <iostream>

#include "cli/binarysize/BinarySizeSubCommand.hpp"
#include "cli/binarysize/ExtractBinarySizeCommand.hpp"
#include "cli/coverage/CompactCommand.hpp"
#include "cli/coverage/CoverageSubCommand.hpp"
#include "cli/coverage/RawTestwiseCommand.hpp"
#include "cli/coverage/TestwiseCommand.hpp"
#include "cli/logging/ExecutionStrategy.hpp"
#include "cli/shell/ArgumentFileExpander.hpp"
#include "cli/shell/DocumentationPages.hpp"
#include "cli/shell/ExitHelper.hpp"
#include "cli/shell/ParameterException.hpp"
#include "foundation/resources/Resource.hpp"
#include "foundation/system/SystemProperties.hpp"
#include "foundation/system/SystemUtils.hpp"
#include "foundation/text/StringUtils.hpp"

namespace quorvane::cli::shell {

using quorvane::cli::coverage::CoverageSubCommand;
using quorvane::cli::binarysize::BinarySizeSubCommand;

using quorvane::foundation::resources::Resource;
using quorvane::foundation::system::SystemUtils;

void RootCommand::declareCommands(CommandLine::Node root) {
    CommandLine::Node coverage = root.addGroup({
        .name = std::string(CoverageSubCommand::NAME),
        .description = std::string(CoverageSubCommand::DESCRIPTION),
    });
    coverage.addCommand<quorvane::cli::coverage::CompactCommand>({
        .name = "compact",
        .description = "Converts multiple coverage reports to one Quorvane Compact Coverage report.",
        .footer = DocumentationPages::footer(DocumentationPages::COVERAGE_COMPACT),
    });
    coverage.addCommand<quorvane::cli::coverage::TestwiseCommand>({
        .name = "testwise",
        .description = "Converts multiple reports to one Testwise Coverage report. For BULLSEYE reports, use the "
                       "raw-testwise command instead.",
        .footer = DocumentationPages::footer(DocumentationPages::COVERAGE_TESTWISE),
    });
    coverage.addCommand<quorvane::cli::coverage::RawTestwiseCommand>({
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
    binarysize.addCommand<quorvane::cli::binarysize::ExtractBinarySizeCommand>({
        .name = "extract",
        .description = "Extracts binary size data from a .map file into a non-code metric report.",
        .footer = DocumentationPages::footer(DocumentationPages::BINARYSIZE_EXTRACT),
    });
}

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
    RootCommand rootCommand;
    std::unique_ptr<CommandLine> commandLine = rootCommand.createCommandLine(std::cout, std::cerr);
    // Argument files first, so that settings written in them apply as well; then the
    // settings, before anything (the command's own name) depends on them.
    std::vector<std::string> prepared;
    try {
        prepared = quorvane::foundation::system::SystemProperties::extractFromArguments(
            quorvane::cli::shell::ArgumentFileExpander::expand(arguments));
    } catch (const quorvane::cli::shell::ParameterException& exception) {
        commandLine->setCommandName(getRootCommandName());
        ExitHelper::exit(commandLine->handleParameterException(exception));
    }
    commandLine->setCommandName(getRootCommandName());
    commandLine->setCaseInsensitiveEnumValuesAllowed(true);
    commandLine->setExecutionStrategy(
        std::make_unique<quorvane::cli::logging::ExecutionStrategy<quorvane::cli::logging::EQuorvaneBuildLoggingCategory>>(
            rootCommand.loggingOptions));
    ExitHelper::exit(commandLine->execute(prepared));
}

std::string RootCommand::getRootCommandName() {
    std::string name(NAME);
    if (SystemUtils::getCurrentOperatingSystem() == SystemUtils::EOperatingSystem::WINDOWS) {
        name += ".exe";
    }
    return name;
}

std::vector<std::string> RootCommand::getVersion() const {
    // Read as it is: UTF-8, no byte-order-mark handling, nothing trimmed.
    auto stream = Resource::of<RootCommand>(VERSION_RESOURCE).getAsStream();
    std::string version = quorvane::foundation::text::StringUtils::fromInputStream(*stream);
    stream->close();
    return {std::string(CommandLine::ROOT_COMMAND_NAME_PLACEHOLDER) + " " + version};
}

}  // namespace quorvane::cli::shell
