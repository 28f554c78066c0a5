#include "cli/shell/CommandLine.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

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

/** "-o/--output-file": every name of the option, as the user may type it. */
std::string displayedNames(const CLI::Option& option) {
    return HelpFormatter::optionNames(option, "/");
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (const auto& item : items) {
        text += text.empty() ? "" : separator;
        text += item;
    }
    return text;
}

std::string unmatchedArgumentsMessage(const std::vector<std::string>& arguments) {
    return (arguments.size() > 1 ? "The following arguments were not expected: "
                                 : "The following argument was not expected: ") +
           joined(arguments, " ");
}

/** Every required option that none of the commands got, in declaration order, in one line; empty when none. */
std::string missingOptionsMessage(const std::vector<const CLI::App*>& commands) {
    std::vector<std::string> missing;
    for (const CLI::App* app : commands) {
        for (const CLI::Option* option : app->get_options()) {
            if (option->get_required() && option->count() == 0) {
                missing.push_back(displayedNames(*option));
            }
        }
    }
    if (missing.empty()) {
        return "";
    }
    return (missing.size() > 1 ? "Missing required options: " : "Missing required option: ") + joined(missing, ", ");
}

std::string missingSubCommandMessage(const CLI::App& group) {
    std::vector<std::string> names;
    for (const CLI::App* sub : group.get_subcommands([](const CLI::App*) { return true; })) {
        names.push_back(sub->get_name());
    }
    return "A sub-command is required: " + joined(names, ", ");
}

/** A use of an option that takes one value per use and may be repeated (-i/--input). */
struct RepeatableUse {
    const CLI::Option* option = nullptr;
    std::string value;
    /** Where the arguments after the value start. */
    std::size_t next = 0;
};

/** The use of a repeatable option of `command` that starts at `arguments[i]`, if it is one. */
std::optional<RepeatableUse> repeatableUseAt(const CLI::App& command, const std::vector<std::string>& arguments,
                                             std::size_t i) {
    const std::string& argument = arguments[i];
    if (!argument.starts_with('-') || argument.size() < 2) {
        return std::nullopt;
    }
    // "--input=a" and "-ia" carry their value; "--input a" and "-i a" take the next argument.
    std::size_t nameEnd = argument.starts_with("--") ? argument.find('=') : 2;
    const CLI::Option* option = command.get_option_no_throw(argument.substr(0, nameEnd));
    if (option == nullptr || option->get_items_expected_max() <= 1) {
        return std::nullopt;
    }
    if (nameEnd < argument.size()) {
        return RepeatableUse{option, argument.substr(argument[nameEnd] == '=' ? nameEnd + 1 : nameEnd), i + 1};
    }
    if (i + 1 >= arguments.size()) {
        return std::nullopt;
    }
    return RepeatableUse{option, arguments[i + 1], i + 2};
}

/**
 * When an argument that was not expected directly follows the value of a repeatable option
 * (a shell glob after -i: "-i dir/a.info dir/b.info"), the way to pass such paths: the
 * option before each of them, or their folder once. Empty otherwise, and for a command's
 * name, which is more likely misplaced than a path.
 */
std::string repeatableOptionHint(const CLI::App& command, const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& unexpected,
                                 const std::function<bool(const std::string&)>& namesACommand) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::optional<RepeatableUse> use = repeatableUseAt(command, arguments, i);
        if (!use || use->next >= arguments.size()) {
            continue;
        }
        const std::string& stray = arguments[use->next];
        if (stray.starts_with('-') || namesACommand(stray) ||
            std::find(unexpected.begin(), unexpected.end(), stray) == unexpected.end()) {
            continue;
        }
        const CLI::Option& option = *use->option;
        std::string name =
            option.get_snames().empty() ? "--" + option.get_lnames().front() : "-" + option.get_snames().front();
        std::string folder = std::filesystem::path(use->value).parent_path().string();
        std::string folderExample;
        if (!folder.empty() && folder == std::filesystem::path(stray).parent_path().string()) {
            folderExample = " (" + name + " " + folder + ")";
        }
        return displayedNames(option) + " takes one path per use: write " + name + " before each path (" + name +
               " " + use->value + " " + name + " " + stray + " ...), or give the folder that holds them once" +
               folderExample + ".";
    }
    return "";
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
        // Everything that is wrong at once, so that one run shows it all.
        std::vector<std::string> lines;
        const CLI::App* concerned = commands.back();
        auto namesACommand = [this](const std::string& word) {
            return std::any_of(allApps_.begin(), allApps_.end(), [this, &word](const CLI::App* app) {
                return app != root_.get() && app->check_name(word);
            });
        };
        if (requirementMissing || unmatched) {
            for (const CLI::App* app : commands) {
                if (auto rest = app->remaining(false); !rest.empty()) {
                    lines.push_back(unmatchedArgumentsMessage(rest));
                    if (std::string hint = repeatableOptionHint(*app, arguments, rest, namesACommand); !hint.empty()) {
                        lines.push_back(std::move(hint));
                    }
                    concerned = app;
                    break;
                }
            }
        }
        if (requirementMissing) {
            if (std::string missing = missingOptionsMessage(commands); !missing.empty()) {
                lines.push_back(std::move(missing));
            } else if (lines.empty()) {
                // An unknown argument explains a missing sub-command better than the requirement does.
                lines.push_back(missingSubCommandMessage(*commands.back()));
            }
        }
        if (lines.empty()) {
            lines.push_back(*failure);
        }
        throw ParameterException(joined(lines, "\n"), concerned);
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
    // The fault, the synopsis and where the full help is: short enough that the fault stays on screen.
    const CLI::App& command = exception.getCommand() != nullptr ? *exception.getCommand() : *root_;
    *err_ << exception.getMessage().value_or(std::string(exception.typeName())) << '\n'
          << HelpFormatter::formatSynopsis(*this, command, HelpFormatter::widthFor(*err_)) << "Run '"
          << qualifiedName(command) << " --help' for more information.\n";
    err_->flush();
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
