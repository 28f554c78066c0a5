#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::cli::shell {

/**
 * Argument files: an argument "@path" that names a readable regular file is replaced by the
 * arguments written in that file; any other "@..." argument (no such file, a directory, a
 * FIFO, an unreadable file) stays as it is.
 *
 * A file's arguments are separated by white space; single or double quotes group text with
 * blanks into one argument (the quotes are dropped; quoted and unquoted text next to each
 * other form one argument; "" is an empty argument; there are no escapes, so a quote of the
 * other kind stands for itself inside quotes). A line whose first non-blank character is "#"
 * is a comment. The file is read as UTF-8 (a leading byte-order mark is dropped, malformed
 * bytes become U+FFFD). Arguments from a file may name further argument files, up to
 * `MAXIMUM_NESTING_DEPTH` files deep; relative paths refer to the working directory.
 *
 * An unterminated quote, a file that includes itself (directly or through others), deeper
 * nesting, or an expansion beyond the bounds below (files that name other files several
 * times multiply) is an invalid command line (ParameterException).
 */
class ArgumentFileExpander {
public:
    ArgumentFileExpander() = delete;

    static constexpr std::size_t MAXIMUM_NESTING_DEPTH = 16;
    /** Argument files read in one expansion, a file named several times counting each time. */
    static constexpr std::size_t MAXIMUM_FILES_READ = 1000;
    /** Bytes read from argument files in one expansion. */
    static constexpr std::uintmax_t MAXIMUM_BYTES_READ = std::uintmax_t{256} << 20;
    /** Arguments after the expansion. */
    static constexpr std::size_t MAXIMUM_ARGUMENTS = 1000000;

    static std::vector<std::string> expand(const std::vector<std::string>& arguments);

    /** The arguments written in `text`, the content of the argument file `fileName`. */
    static std::vector<std::string> tokenize(std::string_view text, const std::string& fileName);
};

}  // namespace quorvane::cli::shell
