#include "cli/shell/CommandOptions.hpp"

#include <CLI/CLI.hpp>

#include "cli/shell/CommandLine.hpp"

namespace quorvane::cli::shell {

namespace {

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (asciiLower(left[i]) != asciiLower(right[i])) {
            return false;
        }
    }
    return true;
}

/** The long name of "-o,--output-file" ("output-file"), else the first name without its dashes. */
std::string primaryName(std::string_view names) {
    std::string_view fallback;
    while (!names.empty()) {
        std::size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        if (name.starts_with("--")) {
            return std::string(name.substr(2));
        }
        if (fallback.empty()) {
            fallback = name;
        }
    }
    while (fallback.starts_with('-')) {
        fallback.remove_prefix(1);
    }
    return std::string(fallback);
}

void applySettings(CLI::Option& option, const std::string& names, const OptionSettings& settings) {
    option.type_name(settings.label.empty() ? "<" + primaryName(names) + ">" : settings.label);
    option.required(settings.required);
}

}  // namespace

CommandOptions& CommandOptions::text(const std::string& names, std::string& field, const std::string& description,
                                     const OptionSettings& settings) {
    applySettings(*command_.add_option(names, field, description), names, settings);
    return *this;
}

CommandOptions& CommandOptions::text(const std::string& names, std::optional<std::string>& field,
                                     const std::string& description, const OptionSettings& settings) {
    auto* option = command_.add_option_function<std::string>(
        names, [&field](const std::string& value) { field = value; }, description);
    applySettings(*option, names, settings);
    return *this;
}

CommandOptions& CommandOptions::repeatable(const std::string& names, std::vector<std::string>& field,
                                           const std::string& description, const OptionSettings& settings) {
    // One value per use: "-i a b" leaves b unmatched instead of taking it as a second input.
    auto* option = command_.add_option(names, field, description);
    option->allow_extra_args(false);
    applySettings(*option, names, settings);
    return *this;
}

CommandOptions& CommandOptions::flag(const std::string& names, bool& field, const std::string& description) {
    command_.add_flag(names, field)->description(description)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return *this;
}

std::optional<std::size_t> CommandOptions::findConstant(const std::vector<std::string_view>& constantNames,
                                                        std::string_view value, bool ignoreCase) {
    for (std::size_t i = 0; i < constantNames.size(); ++i) {
        if (ignoreCase ? equalsIgnoringAsciiCase(constantNames[i], value) : constantNames[i] == value) {
            return i;
        }
    }
    return std::nullopt;
}

CommandOptions& CommandOptions::enumerationOrdinal(const std::string& names, std::vector<std::string_view> constantNames,
                                                   std::function<void(std::size_t)> assign,
                                                   const std::string& description, const OptionSettings& settings) {
    const CommandLine* commandLine = &commandLine_;
    std::string optionName = "--" + primaryName(names);
    auto* option = command_.add_option_function<std::string>(
        names,
        [commandLine, constantNames = std::move(constantNames), assign = std::move(assign),
         optionName](const std::string& value) {
            bool ignoreCase = commandLine->isCaseInsensitiveEnumValuesAllowed();
            auto ordinal = findConstant(constantNames, value, ignoreCase);
            if (!ordinal) {
                std::string expected;
                for (auto name : constantNames) {
                    expected += expected.empty() ? "" : ", ";
                    expected += name;
                }
                throw CLI::ValidationError(optionName, "Invalid value '" + value + "'; expected one of " + expected +
                                                           (ignoreCase ? " (in any letter case)" : ""));
            }
            assign(*ordinal);
        },
        description);
    applySettings(*option, names, settings);
    return *this;
}

}  // namespace quorvane::cli::shell
