#include "cli/shell/CommandLine.hpp"

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/shell/CommandOptions.hpp"
#include "cli/shell/HelpFormatter.hpp"
#include "cli/shell/ParameterException.hpp"
#include "cli/shell/RunLast.hpp"
#include "cli/shell/UnavailableCommand.hpp"

namespace quorvane::cli::shell {

namespace {

bool isGiven(const CLI::App& app, const std::string& name) {
    const CLI::Option* option = app.get_option_no_throw(name);
    return option != nullptr && option->count() > 0;
}

std::string unmatchedArgumentsMessage(const std::vector<std::string>& arguments) {
    std::string message = arguments.size() > 1 ? "The following arguments were not expected:"
                                               : "The following argument was not expected:";
    for (const auto& argument : arguments) {
        message += ' ';
        message += argument;
    }
    return message;
}

}  // namespace

CommandLine::Node CommandLine::Node::addGroup(const CommandDeclaration& declaration) const {
    return add(declaration, nullptr);
}

CommandLine::Node CommandLine::Node::addUnavailableCommand(const CommandDeclaration& declaration) const {
    // Named without the root, whose name is settled only after the tree is built.
    std::string path = declaration.name;
    for (const CLI::App* app = app_; app->get_parent() != nullptr; app = app->get_parent()) {
        path = app->get_name() + " " + path;
    }
    Node node = add(declaration, std::make_unique<UnavailableCommand>(path));
    node.app().allow_extras();
    return node;
}

CommandLine::Node CommandLine::Node::add(const CommandDeclaration& declaration, std::unique_ptr<ICommand> command) const {
    CLI::App* sub = app_->add_subcommand(declaration.name, declaration.description);
    for (const auto& alias : declaration.aliases) {
        sub->alias(alias);
    }
    if (declaration.footer) {
        sub->footer(*declaration.footer);
    }
    if (command) {
        CommandOptions options(*sub, *commandLine_);
        command->declareOptions(options);
        commandLine_->commands_[sub] = std::move(command);
    } else {
        sub->require_subcommand(1);
    }
    for (const auto& flag : commandLine_->inheritedFlags_) {
        commandLine_->applyInheritedFlag(*sub, flag);
    }
    commandLine_->declareStandardOptions(*sub);
    commandLine_->allApps_.push_back(sub);
    return Node(*commandLine_, *sub);
}

CommandLine::CommandLine(const CommandDeclaration& root) : CommandLine(root, std::cout, std::cerr) {}

CommandLine::CommandLine(const CommandDeclaration& root, std::ostream& out, std::ostream& err)
    : root_(std::make_unique<CLI::App>(root.description, root.name)),
      out_(&out),
      err_(&err),
      executionStrategy_(std::make_unique<RunLast>()) {
    // The parser's own help flag would print on its own terms; the tree declares its own.
    root_->set_help_flag();
    root_->require_subcommand(1);
    if (root.footer) {
        root_->footer(*root.footer);
    }
    declareStandardOptions(*root_);
    allApps_.push_back(root_.get());
}

CommandLine::~CommandLine() = default;

CommandLine::Node CommandLine::root() {
    return Node(*this, *root_);
}

void CommandLine::setCommandName(const std::string& name) {
    root_->name(name);
}

std::string CommandLine::getCommandName() const {
    return root_->get_name();
}

void CommandLine::setVersionProvider(std::function<std::vector<std::string>()> provider) {
    versionProvider_ = std::move(provider);
}

std::vector<std::string> CommandLine::getVersionLines() const {
    std::vector<std::string> lines = versionProvider_ ? versionProvider_() : std::vector<std::string>{};
    const std::string placeholder = ROOT_COMMAND_NAME_PLACEHOLDER;
    for (auto& line : lines) {
        for (auto at = line.find(placeholder); at != std::string::npos;
             at = line.find(placeholder, at + root_->get_name().size())) {
            line.replace(at, placeholder.size(), root_->get_name());
        }
    }
    return lines;
}

void CommandLine::addInheritedFlag(const std::string& names, const std::string& description,
                                   std::function<void()> onGiven) {
    inheritedFlags_.push_back(InheritedFlag{names, description, std::move(onGiven)});
    for (CLI::App* app : allApps_) {
        applyInheritedFlag(*app, inheritedFlags_.back());
    }
}

void CommandLine::applyInheritedFlag(CLI::App& app, const InheritedFlag& flag) {
    app.add_flag_callback(flag.names, flag.onGiven, flag.description)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void CommandLine::declareStandardOptions(CLI::App& app) {
    // Plain flags, looked at after parsing: this way a help or version request can win over
    // a missing required option, and everything else on the command line is parsed first.
    app.add_flag(HELP_OPTION)->description(HELP_DESCRIPTION)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag(VERSION_OPTION)
        ->description(VERSION_DESCRIPTION)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void CommandLine::setExecutionStrategy(std::unique_ptr<IExecutionStrategy> strategy) {
    executionStrategy_ = std::move(strategy);
}

ParseResult CommandLine::parseArgs(const std::vector<std::string>& arguments) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    std::optional<std::string> failure;
    bool requirementMissing = false;
    bool unmatched = false;
    try {
        root_->parse(reversed);
    } catch (const CLI::RequiredError& error) {
        failure = error.what();
        requirementMissing = true;
    } catch (const CLI::ExtrasError& error) {
        failure = error.what();
        unmatched = true;
    } catch (const CLI::ParseError& error) {
        failure = error.what();
    }

    std::vector<const CLI::App*> commands;
    const CLI::App* usageHelpCommand = nullptr;
    bool versionHelpRequested = false;
    for (const CLI::App* app = root_.get(); app != nullptr;) {
        commands.push_back(app);
        if (usageHelpCommand == nullptr && isGiven(*app, "--help")) {
            usageHelpCommand = app;
        }
        versionHelpRequested = versionHelpRequested || isGiven(*app, "--version");
        auto selected = app->get_subcommands();
        app = selected.empty() ? nullptr : selected.front();
    }

    if (failure && !(requirementMissing && (usageHelpCommand != nullptr || versionHelpRequested))) {
        if (requirementMissing || unmatched) {
            // An unknown argument explains a missing sub-command better than the requirement does.
            for (const CLI::App* app : commands) {
                if (auto rest = app->remaining(false); !rest.empty()) {
                    throw ParameterException(unmatchedArgumentsMessage(rest), app);
                }
            }
        }
        throw ParameterException(*failure, commands.back());
    }
    return ParseResult(*this, std::move(commands), usageHelpCommand, versionHelpRequested);
}

int CommandLine::execute(const std::vector<std::string>& arguments) {
    std::optional<ParseResult> parseResult;
    try {
        parseResult.emplace(parseArgs(arguments));
    } catch (const ParameterException& exception) {
        return handleParameterException(exception);
    }
    return executionStrategy_->execute(*parseResult);
}

int CommandLine::handleParameterException(const ParameterException& exception) {
    *err_ << exception.getMessage().value_or(std::string(exception.typeName())) << '\n';
    const CLI::App* command = exception.getCommand();
    printUsage(command != nullptr ? *command : *root_, *err_);
    return 2;
}

void CommandLine::printUsage(const CLI::App& command, std::ostream& stream) const {
    stream << getUsageMessage(command, HelpFormatter::widthFor(stream));
    stream.flush();
}

std::string CommandLine::getUsageMessage(const CLI::App& command, std::size_t width) const {
    return HelpFormatter::format(*this, command, width);
}

ICommand* CommandLine::commandOf(const CLI::App& command) const {
    auto found = commands_.find(&command);
    return found == commands_.end() ? nullptr : found->second.get();
}

std::string CommandLine::qualifiedName(const CLI::App& command) const {
    std::string name = command.get_name();
    for (const CLI::App* parent = command.get_parent(); parent != nullptr; parent = parent->get_parent()) {
        name = parent->get_name() + " " + name;
    }
    return name;
}

}  // namespace quorvane::cli::shell
