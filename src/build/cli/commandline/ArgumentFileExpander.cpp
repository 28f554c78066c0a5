/*
 * Replaces "@path" arguments by the arguments written in the named files, in place and
 * recursively. expand starts with an empty stack of open files; expandInto reads a file, splits it
 * with tokenize and calls itself on the tokens, so nested files are resolved before the next
 * argument is handled. Other arguments pass through in their order.
 */
#include "build/cli/commandline/ArgumentFileExpander.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "build/cli/commandline/ParameterException.hpp"
#include "lib/commons/string/UnicodeUtils.hpp"

namespace quorvane::build::cli::commandline {

using halvenot::lib::commons::string::UnicodeUtils;

namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

/** The file's bytes, or none when the path names no readable regular file. */
std::optional<std::string> readArgumentFile(const std::filesystem::path& path) {
    std::error_code error;
    // A lone "@" gives an empty path and so stays an argument. The file type is tested before
    // opening, since opening a FIFO could block.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << stream.rdbuf();
    if (stream.bad()) {
        throw ParameterException("Argument file " + path.string() + " could not be read", nullptr);
    }
    return std::move(content).str();
}

std::filesystem::path identityOf(const std::filesystem::path& path) {
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    // The canonical path resolves links and dots, so different spellings of one file compare
    // equal; where it cannot be had, the absolute path stands in.
    return error ? std::filesystem::absolute(path) : canonical;
}

void expandInto(std::vector<std::string>& out, const std::vector<std::string>& arguments,
                std::vector<std::filesystem::path>& openFiles) {
    for (const auto& argument : arguments) {
        if (!argument.starts_with('@')) {
            out.push_back(argument);
            continue;
        }
        std::string fileName = argument.substr(1);
        std::optional<std::string> bytes = readArgumentFile(fileName);
        if (!bytes) {
            out.push_back(argument);
            continue;
        }
        std::filesystem::path identity = identityOf(fileName);
        // openFiles holds just the files being expanded, so naming one file twice side by side is
        // allowed, while reaching a file from within itself is refused.
        for (const auto& open : openFiles) {
            if (open == identity) {
                throw ParameterException("Argument file " + fileName + " includes itself", nullptr);
            }
        }
        // The current file is not yet on the stack: with 16 files open, the 17th is refused.
        if (openFiles.size() >= ArgumentFileExpander::MAXIMUM_NESTING_DEPTH) {
            throw ParameterException("Argument file " + fileName + " is nested deeper than " +
                                         std::to_string(ArgumentFileExpander::MAXIMUM_NESTING_DEPTH) + " files",
                                     nullptr);
        }
        std::string_view content = *bytes;
        // Left in place, the mark would stick to the first argument and keep a "#" behind it from
        // opening a comment.
        if (content.starts_with(UTF8_BYTE_ORDER_MARK)) {
            content.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
        }
        std::vector<std::string> nested = ArgumentFileExpander::tokenize(UnicodeUtils::sanitizeUtf8(content), fileName);
        openFiles.push_back(std::move(identity));
        expandInto(out, nested, openFiles);
        openFiles.pop_back();
    }
}

}  // namespace

std::vector<std::string> ArgumentFileExpander::expand(const std::vector<std::string>& arguments) {
    std::vector<std::string> expanded;
    std::vector<std::filesystem::path> openFiles;
    expandInto(expanded, arguments, openFiles);
    return expanded;
}

std::vector<std::string> ArgumentFileExpander::tokenize(std::string_view text, const std::string& fileName) {
    std::vector<std::string> tokens;
    std::string current;
    bool inToken = false;
    bool atLineStart = true;
    char32_t quote = 0;
    auto endToken = [&] {
        if (inToken) {
            // A moved-from string has an unspecified value, so clear() empties it before the next
            // argument is gathered.
            tokens.push_back(std::move(current));
            current.clear();
            inToken = false;
        }
    };
    std::size_t index = 0;
    while (index < text.size()) {
        std::size_t start = index;
        char32_t c = UnicodeUtils::decode(text, index);
        std::string_view character = text.substr(start, index - start);
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                current += character;
            }
            continue;
        }
        if (UnicodeUtils::isWhitespace(c)) {
            endToken();
            // Blanks leave the flag as it is, so an indented "#" still opens a comment, while "a
            // #b" yields the arguments "a" and "#b".
            atLineStart = atLineStart || c == U'\n' || c == U'\r';
            continue;
        }
        if (c == U'#' && atLineStart) {
            while (index < text.size() && text[index] != '\n' && text[index] != '\r') {
                ++index;
            }
            continue;
        }
        atLineStart = false;
        // Set for an opening quote too, so that "" yields an empty argument; a"b c"d yields the
        // single argument ab cd.
        inToken = true;
        if (c == U'"' || c == U'\'') {
            quote = c;
        } else {
            current += character;
        }
    }
    // Quoted text may span lines, so a missing closing quote shows only at the end of the text.
    if (quote != 0) {
        throw ParameterException("Argument file " + fileName + " has an unterminated quote", nullptr);
    }
    endToken();
    return tokens;
}

}  // namespace quorvane::build::cli::commandline
