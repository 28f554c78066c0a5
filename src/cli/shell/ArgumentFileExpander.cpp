#include "cli/shell/ArgumentFileExpander.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "cli/shell/ParameterException.hpp"
#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::cli::shell {

using quorvane::foundation::text::UnicodeUtils;

namespace {

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

/** Whether the path names a regular file that may be read as an argument file. */
bool isArgumentFile(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

/** The file's bytes, or none when it cannot be opened. */
std::optional<std::string> readArgumentFile(const std::filesystem::path& path) {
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
    return error ? std::filesystem::absolute(path) : canonical;
}

/**
 * What one expansion has used so far. Nesting depth alone does not bound the work: files
 * that name other files several times multiply, so files read, bytes read and arguments
 * made are bounded as well.
 */
struct Expansion {
    std::vector<std::string>& out;
    std::vector<std::filesystem::path> openFiles;
    std::size_t filesRead = 0;
    std::uintmax_t bytesRead = 0;

    void add(const std::string& argument) {
        if (out.size() >= ArgumentFileExpander::MAXIMUM_ARGUMENTS) {
            throw ParameterException("Argument files expand to more than " +
                                         std::to_string(ArgumentFileExpander::MAXIMUM_ARGUMENTS) + " arguments",
                                     nullptr);
        }
        out.push_back(argument);
    }

    /** Reserves the reading of the file, or fails when it is over one of the bounds. */
    void beforeReading(const std::string& fileName) {
        if (filesRead >= ArgumentFileExpander::MAXIMUM_FILES_READ) {
            throw ParameterException("Argument file " + fileName + " exceeds the limit of " +
                                         std::to_string(ArgumentFileExpander::MAXIMUM_FILES_READ) +
                                         " argument files read",
                                     nullptr);
        }
        std::error_code error;
        std::uintmax_t size = std::filesystem::file_size(fileName, error);
        if (!error && size > ArgumentFileExpander::MAXIMUM_BYTES_READ - bytesRead) {
            failOverBytes(fileName);
        }
        ++filesRead;
    }

    [[noreturn]] static void failOverBytes(const std::string& fileName) {
        throw ParameterException("Argument file " + fileName + " exceeds the limit of " +
                                     std::to_string(ArgumentFileExpander::MAXIMUM_BYTES_READ >> 20) +
                                     " MiB read from argument files",
                                 nullptr);
    }
};

void expandInto(Expansion& expansion, const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        if (!argument.starts_with('@')) {
            expansion.add(argument);
            continue;
        }
        std::string fileName = argument.substr(1);
        if (!isArgumentFile(fileName)) {
            expansion.add(argument);
            continue;
        }
        std::filesystem::path identity = identityOf(fileName);
        for (const auto& open : expansion.openFiles) {
            if (open == identity) {
                throw ParameterException("Argument file " + fileName + " includes itself", nullptr);
            }
        }
        if (expansion.openFiles.size() >= ArgumentFileExpander::MAXIMUM_NESTING_DEPTH) {
            throw ParameterException("Argument file " + fileName + " is nested deeper than " +
                                         std::to_string(ArgumentFileExpander::MAXIMUM_NESTING_DEPTH) + " files",
                                     nullptr);
        }
        expansion.beforeReading(fileName);
        std::optional<std::string> bytes = readArgumentFile(fileName);
        if (!bytes) {
            expansion.add(argument);
            continue;
        }
        expansion.bytesRead += bytes->size();
        if (expansion.bytesRead > ArgumentFileExpander::MAXIMUM_BYTES_READ) {
            Expansion::failOverBytes(fileName);  // the file grew after its size was taken
        }
        std::string_view content = *bytes;
        if (content.starts_with(UTF8_BYTE_ORDER_MARK)) {
            content.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
        }
        std::vector<std::string> nested = ArgumentFileExpander::tokenize(UnicodeUtils::sanitizeUtf8(content), fileName);
        bytes.reset();
        expansion.openFiles.push_back(std::move(identity));
        expandInto(expansion, nested);
        expansion.openFiles.pop_back();
    }
}

}  // namespace

std::vector<std::string> ArgumentFileExpander::expand(const std::vector<std::string>& arguments) {
    std::vector<std::string> expanded;
    Expansion expansion{expanded, {}};
    expandInto(expansion, arguments);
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
        inToken = true;
        if (c == U'"' || c == U'\'') {
            quote = c;
        } else {
            current += character;
        }
    }
    if (quote != 0) {
        throw ParameterException("Argument file " + fileName + " has an unterminated quote", nullptr);
    }
    endToken();
    return tokens;
}

}  // namespace quorvane::cli::shell
