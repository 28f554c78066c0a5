#include "cli/logging/LogLineFormatter.hpp"

namespace quorvane::cli::logging {

std::string LogLineFormatter::format(spdlog::level::level_enum level, std::string_view tag,
                                     const spdlog::source_loc& location, std::string_view message,
                                     const quorvane::foundation::errors::Throwable* error) {
    std::string line(styleFor(level));
    line += '[';
    line += tag;
    line += "] ";
    line += levelName(level);
    line += " at ";
    line += formatLocation(location);
    line += ": ";
    line += message;
    if (error != nullptr) {
        line += '\n';
        line += error->stackTrace();
    }
    line += RESET;
    return line;
}

std::string_view LogLineFormatter::styleFor(spdlog::level::level_enum level) {
    // Relies on spdlog numbering its levels upwards from trace through debug to critical.
    if (level > spdlog::level::debug) {
        return "\x1b[1m\x1b[3m";
    }
    if (level == spdlog::level::debug) {
        return "\x1b[3m";
    }
    return "\x1b[2m\x1b[3m";
}

std::string_view LogLineFormatter::levelName(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
            return "TRACE";
        case spdlog::level::debug:
            return "DEBUG";
        case spdlog::level::info:
            return "INFO";
        case spdlog::level::warn:
            return "WARN";
        case spdlog::level::err:
            return "ERROR";
        case spdlog::level::critical:
            return "FATAL";
        default:
            return "OFF";
    }
}

std::string LogLineFormatter::formatLocation(const spdlog::source_loc& location) {
    if (location.empty()) {
        return std::string(UNKNOWN_LOCATION);
    }
    std::string_view file = location.filename;
    // Both separators count, so "src/a/File.cpp" and "src\a\File.cpp" give "File.cpp"; a name
    // without either stays whole.
    if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    std::string text = location.funcname != nullptr ? qualifiedFunctionName(location.funcname) : std::string();
    text += '(';
    text += file;
    text += ':';
    text += std::to_string(location.line);
    text += ')';
    return text;
}

std::string LogLineFormatter::qualifiedFunctionName(std::string_view signature) {
    // clang spells the anonymous namespace with a blank and parentheses; the name reads as
    // g++ writes it, so that both compilers' logs look alike.
    constexpr std::string_view CLANG_ANONYMOUS = "(anonymous namespace)";
    constexpr std::string_view GCC_ANONYMOUS = "{anonymous}";
    if (signature.find(CLANG_ANONYMOUS) != std::string_view::npos) {
        std::string respelled(signature);
        for (std::size_t at = respelled.find(CLANG_ANONYMOUS); at != std::string::npos;
             at = respelled.find(CLANG_ANONYMOUS, at + GCC_ANONYMOUS.size())) {
            respelled.replace(at, CLANG_ANONYMOUS.size(), GCC_ANONYMOUS);
        }
        return qualifiedFunctionName(respelled);
    }
    // The name is the last blank-separated word before the parameter list; blanks and
    // parentheses inside template arguments do not count.
    int angleDepth = 0;
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        char c = signature[i];
        if (c == '<') {
            ++angleDepth;
        } else if (c == '>' && angleDepth > 0) {
            --angleDepth;
        } else if (angleDepth == 0 && c == ' ') {
            wordStart = i + 1;
        } else if (angleDepth == 0 && c == '(' && i > wordStart) {
            return std::string(signature.substr(wordStart, i - wordStart));
        }
    }
    return std::string(signature.substr(wordStart));
}

}  // namespace quorvane::cli::logging
