#include "cli/shell/HelpFormatter.hpp"

#include <algorithm>
#include <iostream>

#include <CLI/CLI.hpp>
#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/shell/CommandLine.hpp"

namespace quorvane::cli::shell {

namespace {

/** Entries whose left column is wider than this get their description on the next line. */
constexpr std::size_t MAXIMUM_LABEL_WIDTH = 30;
constexpr std::string_view INDENT = "  ";
constexpr std::string_view COLUMN_GAP = "  ";

std::size_t displayWidth(std::string_view text) {
    // Code points: continuation bytes 10xxxxxx do not start a character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct Entry {
    std::string label;
    std::string description;
};

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

void appendWrapped(std::string& out, std::string_view text, std::size_t width, std::size_t indent) {
    for (const auto& line : HelpFormatter::wrap(text, width > indent ? width - indent : 1)) {
        out.append(indent, ' ');
        out += line;
        out += '\n';
    }
}

/** The widest label that still fits the left column. */
std::size_t labelColumnWidth(const std::vector<Entry>& entries, std::size_t labelWidth = 0) {
    for (const auto& entry : entries) {
        std::size_t w = displayWidth(entry.label);
        if (w <= MAXIMUM_LABEL_WIDTH) {
            labelWidth = std::max(labelWidth, w);
        }
    }
    return labelWidth;
}

/** Two columns: the labels, and the descriptions wrapped beside them. */
void appendEntries(std::string& out, const std::vector<Entry>& entries, std::size_t width, std::size_t labelWidth) {
    std::size_t column = INDENT.size() + labelWidth + COLUMN_GAP.size();
    std::size_t descriptionWidth = width > column + 20 ? width - column : 20;
    for (const auto& entry : entries) {
        out += INDENT;
        out += entry.label;
        std::vector<std::string> lines = HelpFormatter::wrap(entry.description, descriptionWidth);
        std::size_t used = INDENT.size() + displayWidth(entry.label);
        std::size_t first = 0;
        if (used + COLUMN_GAP.size() <= column && !lines.empty()) {
            out.append(column - used, ' ');
            out += lines.front();
            first = 1;
        }
        out += '\n';
        for (std::size_t i = first; i < lines.size(); ++i) {
            out.append(column, ' ');
            out += lines[i];
            out += '\n';
        }
    }
}

bool isStandardOption(const CLI::Option& option) {
    return option.check_lname("help") || option.check_lname("version");
}

std::string optionLabel(const CLI::Option& option) {
    std::string label = HelpFormatter::optionNames(option, ", ");
    if (option.get_snames().empty()) {
        // Long-only options line up with the long names of the others.
        label.insert(0, "    ");
    }
    if (option.get_expected_max() != 0) {  // flags expect no value
        label += (option.get_lnames().empty() ? " " : "=") + option.get_type_name();
    }
    return label;
}

std::vector<Entry> optionEntries(const CLI::App& command) {
    std::vector<Entry> own;
    std::vector<Entry> standard;
    for (const CLI::Option* option : command.get_options()) {
        (isStandardOption(*option) ? standard : own).push_back(Entry{optionLabel(*option), option->get_description()});
    }
    own.insert(own.end(), standard.begin(), standard.end());
    return own;
}

std::vector<Entry> commandEntries(const CLI::App& command) {
    std::vector<Entry> entries;
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        std::string label = sub->get_name();
        for (const auto& alias : sub->get_aliases()) {
            label += ", " + alias;
        }
        // The list shows the summary; the full description is the command's own help.
        entries.push_back(Entry{label, std::string(splitLines(sub->get_description()).front())});
    }
    return entries;
}

}  // namespace

std::string HelpFormatter::optionNames(const CLI::Option& option, std::string_view separator) {
    std::string names;
    for (const auto& name : option.get_snames()) {
        names += (names.empty() ? "" : std::string(separator)) + "-" + name;
    }
    for (const auto& name : option.get_lnames()) {
        names += (names.empty() ? "" : std::string(separator)) + "--" + name;
    }
    return names;
}

std::vector<std::string> HelpFormatter::wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    for (std::string_view line : splitLines(text)) {
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos) {
            lines.emplace_back(line);
            continue;
        }
        std::string current(line.substr(0, indent));
        std::size_t currentWidth = indent;
        bool hasWord = false;
        line.remove_prefix(indent);
        while (!line.empty()) {
            std::size_t end = line.find(' ');
            std::string_view word = line.substr(0, end);
            line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
            if (word.empty()) {
                continue;
            }
            std::size_t wordWidth = displayWidth(word);
            if (hasWord && currentWidth + 1 + wordWidth > width) {
                lines.push_back(std::move(current));
                current.clear();
                currentWidth = 0;
                hasWord = false;
            }
            if (hasWord) {
                current += ' ';
                ++currentWidth;
            }
            current += word;
            currentWidth += wordWidth;
            hasWord = true;
        }
        lines.push_back(std::move(current));
    }
    return lines;
}

std::string HelpFormatter::formatSynopsis(const CommandLine& commandLine, const CLI::App& command, std::size_t width) {
    width = std::max(width, MINIMUM_WIDTH);
    bool hasCommands = !command.get_subcommands([](const CLI::App*) { return true; }).empty();
    // The synopsis continues below its first word after the command's name.
    std::string prefix = "Usage: " + commandLine.qualifiedName(command) + " ";
    std::size_t prefixWidth = displayWidth(prefix);
    std::string synopsis = std::string("[OPTIONS] ") + CommandLine::ARGUMENT_FILE_LABEL + (hasCommands ? " COMMAND" : "");
    std::string out;
    for (const auto& line : wrap(synopsis, width > prefixWidth + 20 ? width - prefixWidth : 20)) {
        out += out.empty() ? prefix : std::string(prefixWidth, ' ');
        out += line;
        out += '\n';
    }
    return out;
}

std::string HelpFormatter::format(const CommandLine& commandLine, const CLI::App& command, std::size_t width) {
    width = std::max(width, MINIMUM_WIDTH);
    bool hasCommands = !command.get_subcommands([](const CLI::App*) { return true; }).empty();
    std::string out = formatSynopsis(commandLine, command, width);
    if (!command.get_description().empty()) {
        out += '\n';
        appendWrapped(out, command.get_description(), width, 0);
    }
    std::vector<Entry> parameters{Entry{CommandLine::ARGUMENT_FILE_LABEL, CommandLine::ARGUMENT_FILE_DESCRIPTION}};
    std::vector<Entry> options = optionEntries(command);
    // Parameters and options share their columns.
    std::size_t labelWidth = labelColumnWidth(options, labelColumnWidth(parameters));
    out += "\nParameters:\n";
    appendEntries(out, parameters, width, labelWidth);
    out += "\nOptions:\n";
    appendEntries(out, options, width, labelWidth);
    if (hasCommands) {
        std::vector<Entry> commands = commandEntries(command);
        out += "\nCommands:\n";
        appendEntries(out, commands, width, labelColumnWidth(commands));
    }
    if (!command.get_footer().empty()) {
        out += '\n';
        appendWrapped(out, command.get_footer(), width, 0);
    }
    return out;
}

std::size_t HelpFormatter::widthFor(const std::ostream& stream) {
    int fd = &stream == &std::cout ? STDOUT_FILENO : &stream == &std::cerr ? STDERR_FILENO : -1;
    winsize size{};
    if (fd >= 0 && isatty(fd) == 1 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return DEFAULT_WIDTH;
}

}  // namespace quorvane::cli::shell
