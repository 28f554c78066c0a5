#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
}

namespace quorvane::cli::shell {

class CommandLine;

/**
 * The usage help of one command:
 *
 *   Usage: <command path> [OPTIONS] [@<filename>...] [COMMAND]
 *   (blank line) description
 *   (blank line) "Parameters:" with the argument-file entry
 *   (blank line) "Options:" in declaration order, the standard help options last
 *   (blank line) "Commands:" with aliases after the name and the description's first line
 *   (blank line) footer
 *
 * Texts are wrapped at blanks to the given width; each line of a multi-line text is
 * wrapped on its own and keeps its leading blanks.
 */
class HelpFormatter {
public:
    HelpFormatter() = delete;

    /** The width used when the terminal's cannot be found. */
    static constexpr std::size_t DEFAULT_WIDTH = 80;
    /** Narrower terminals still get this width, so that the columns stay readable. */
    static constexpr std::size_t MINIMUM_WIDTH = 40;

    static std::string format(const CommandLine& commandLine, const CLI::App& command, std::size_t width);

    /** The first part of the usage help alone: the "Usage:" line (wrapped), as a usage error shows it. */
    static std::string formatSynopsis(const CommandLine& commandLine, const CLI::App& command, std::size_t width);

    /** The option's short names, then its long ones, with their dashes: "-o, --output-file" for ", ". */
    static std::string optionNames(const CLI::Option& option, std::string_view separator);

    /** The width of the terminal behind `stream` (standard output or error), else `DEFAULT_WIDTH`. */
    static std::size_t widthFor(const std::ostream& stream);

    /** Splits `text` into lines of at most `width` characters (code points), breaking at blanks. */
    static std::vector<std::string> wrap(std::string_view text, std::size_t width);
};

}  // namespace quorvane::cli::shell
