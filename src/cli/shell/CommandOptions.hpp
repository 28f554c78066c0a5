#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/reflect/EnumTraits.hpp"

namespace CLI {
class App;
}

namespace quorvane::cli::shell {

class CommandLine;

/** How an option with a value is shown and checked. */
struct OptionSettings {
    /** The value placeholder in the help, e.g. "<inputPathName>"; by default the long name in angle brackets. */
    std::string label{};
    /** A missing required option makes the command line invalid (status 2). */
    bool required = false;
};

/**
 * Declares the options of one command and binds them to the command's fields. Names are
 * given as "-o,--output-file"; descriptions may hold line breaks (each line is wrapped on
 * its own in the help). Options appear in the help in the order they are declared.
 *
 * An option with a value takes it as the next argument ("-o out.json"), after "=" on the
 * long name ("--output-file=out.json") or joined to the short name ("-oout.json"). A single
 * value option given twice is an invalid command line; a repeatable one adds one value per use.
 */
class CommandOptions {
public:
    CommandOptions(CLI::App& command, const CommandLine& commandLine) : command_(command), commandLine_(commandLine) {}

    /** An option with one text value. */
    CommandOptions& text(const std::string& names, std::string& field, const std::string& description,
                         const OptionSettings& settings = {});

    /** An optional option with one text value; the field stays absent when it is not given. */
    CommandOptions& text(const std::string& names, std::optional<std::string>& field, const std::string& description,
                         const OptionSettings& settings = {});

    /** An option that may be given several times; each use appends one value, in command-line order. */
    CommandOptions& repeatable(const std::string& names, std::vector<std::string>& field,
                               const std::string& description, const OptionSettings& settings = {});

    /** A flag without value: the field becomes true when it is given (and stays false otherwise). */
    CommandOptions& flag(const std::string& names, bool& field, const std::string& description);

    /**
     * An option whose value names a constant of the enumeration `E`; whether the name must
     * match exactly or regardless of case is the command line's setting. `Field` is `E` or
     * `std::optional<E>`.
     */
    template <quorvane::foundation::reflect::NamedEnum E, class Field>
    CommandOptions& enumeration(const std::string& names, Field& field, const std::string& description,
                                const OptionSettings& settings = {}) {
        constexpr auto& constantNames = quorvane::foundation::reflect::EnumTraits<E>::names;
        return enumerationOrdinal(names, std::vector<std::string_view>(constantNames.begin(), constantNames.end()),
                                  [&field](std::size_t ordinal) { field = static_cast<E>(ordinal); }, description,
                                  settings);
    }

    /** Lets a shared option group declare its options on this command. */
    template <class OptionGroup>
    CommandOptions& mixin(OptionGroup& group) {
        group.declareOptions(*this);
        return *this;
    }

    /**
     * The constant of `constantNames` that `value` names, exactly or, when `ignoreCase`,
     * regardless of ASCII letter case; none when no constant has that name.
     */
    static std::optional<std::size_t> findConstant(const std::vector<std::string_view>& constantNames,
                                                   std::string_view value, bool ignoreCase);

private:
    CommandOptions& enumerationOrdinal(const std::string& names, std::vector<std::string_view> constantNames,
                                       std::function<void(std::size_t)> assign, const std::string& description,
                                       const OptionSettings& settings);

    CLI::App& command_;
    const CommandLine& commandLine_;
};

}  // namespace quorvane::cli::shell
