#include "build/cli/binarysize/LinePattern.hpp"

#include <re2/re2.h>

#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/string/UnicodeUtils.hpp"

namespace quorvane::build::cli::binarysize {

namespace {

using halvenot::lib::commons::error::IllegalArgumentException;

/** What the trailing `.*` of a pattern allows: the prefix to match and the groups closed after it. */
struct TrailingRest {
    std::string prefix;
    std::vector<int> closedGroups;  // capture indices of the groups that run to the line end
};

/**
 * Finds a trailing `.*` followed only by closing parentheses, outside any character
 * class, not escaped, and with no alternation in the groups around it (an alternative
 * would otherwise escape the anchoring at the line end).
 */
std::optional<TrailingRest> findTrailingRest(std::string_view pattern) {
    struct OpenGroup {
        int captureIndex;  // -1 for a group that captures nothing
        bool hasAlternative = false;
    };
    // Groups still open at position i, innermost last.
    std::vector<OpenGroup> open;
    bool topLevelAlternative = false;
    // Counts as RE2 does: index 0 is the whole match, and the first capturing parenthesis gets 1.
    int nextCapture = 1;
    std::size_t restStart = std::string_view::npos;
    std::vector<int> closedAfterRest;
    bool alternativeAfterRest = false;

    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (restStart != std::string_view::npos && c != ')') {
            // That `.*` was not trailing after all; a later one may be.
            restStart = std::string_view::npos;
            closedAfterRest.clear();
            alternativeAfterRest = false;
        }
        // An escape is skipped as a pair, so `\.`, `\(` and `\[` are not taken for syntax.
        if (c == '\\') {
            i += 2;
            continue;
        }
        if (c == '[') {
            std::size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == '^') {
                ++j;
            }
            // A `]` right after `[` or `[^` is a member of the class and does not close it.
            if (j < pattern.size() && pattern[j] == ']') {
                ++j;
            }
            while (j < pattern.size() && pattern[j] != ']') {
                if (pattern[j] == '\\') {
                    ++j;
                } else if (pattern[j] == '[' && j + 1 < pattern.size() && pattern[j + 1] == ':') {
                    // In `[[:alpha:]]` the first `]` ends only the inner name; j lands on it and
                    // the increment below steps past it.
                    std::size_t close = pattern.find(":]", j + 2);
                    if (close != std::string_view::npos) {
                        j = close + 1;
                    }
                }
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c == '(') {
            bool capturing = true;
            if (i + 1 < pattern.size() && pattern[i + 1] == '?') {
                // Only `(?P<` captures among the `(?` forms recognized here; `(?:` takes no index,
                // so the later groups keep RE2's numbering.
                capturing = pattern.substr(i + 2, 2) == "P<";
            }
            open.push_back({capturing ? nextCapture++ : -1});
            ++i;
            continue;
        }
        if (c == ')') {
            if (open.empty()) {
                return std::nullopt;
            }
            if (restStart != std::string_view::npos) {
                // In `(a|b.*)` only the second branch may run on. Cut to `(a|b)` and anchored at
                // the start alone, it would accept the line "ax", which the full pattern refuses.
                alternativeAfterRest = alternativeAfterRest || open.back().hasAlternative;
                if (open.back().captureIndex > 0) {
                    closedAfterRest.push_back(open.back().captureIndex);
                }
            }
            open.pop_back();
            ++i;
            continue;
        }
        if (c == '|') {
            if (open.empty()) {
                topLevelAlternative = true;
            } else {
                open.back().hasAlternative = true;
            }
            ++i;
            continue;
        }
        if (c == '.' && pattern.substr(i, 2) == ".*" && (i + 2 == pattern.size() || pattern[i + 2] != '?') &&
            (i + 2 == pattern.size() || pattern[i + 2] == ')')) {
            restStart = i;
            i += 2;
            continue;
        }
        ++i;
    }
    // Without a result the constructor compiles the pattern uncut, so unbalanced parentheses are
    // reported by RE2 itself.
    if (restStart == std::string_view::npos || !open.empty() || topLevelAlternative || alternativeAfterRest) {
        return std::nullopt;
    }
    TrailingRest rest;
    // Only the two characters `.*` go; the closing parentheses stay, so `(\w+) (.*)` becomes
    // `(\w+) ()` with both groups still numbered 1 and 2.
    rest.prefix = std::string(pattern.substr(0, restStart)) + std::string(pattern.substr(restStart + 2));
    rest.closedGroups = std::move(closedAfterRest);
    return rest;
}

}  // namespace

LinePattern::LinePattern(std::string_view pattern) : pattern_(pattern) {
    auto rest = findTrailingRest(pattern);
    prefixOnly_ = rest.has_value();
    RE2::Options options;
    options.set_log_errors(false);
    regex_ = std::make_unique<RE2>(prefixOnly_ ? rest->prefix : pattern_, options);
    if (!regex_->ok()) {
        throw IllegalArgumentException("Invalid pattern " + pattern_ + ": " + regex_->error());
    }
    std::size_t groups = static_cast<std::size_t>(regex_->NumberOfCapturingGroups()) + 1;
    if (groups > MAX_GROUPS) {
        throw IllegalArgumentException("Pattern has more than " + std::to_string(MAX_GROUPS - 1) +
                                       " groups: " + pattern_);
    }
    groupNames_.assign(groups, std::string());
    for (const auto& [name, index] : regex_->NamedCapturingGroups()) {
        groupNames_[static_cast<std::size_t>(index)] = name;
    }
    runsToLineEnd_.assign(groups, false);
    if (prefixOnly_) {
        runsToLineEnd_[0] = true;
        for (int index : rest->closedGroups) {
            runsToLineEnd_[static_cast<std::size_t>(index)] = true;
        }
    }
}

// Defined where re2.h is included, since deleting the regex needs the complete RE2 type.
LinePattern::~LinePattern() = default;

bool LinePattern::matches(std::string_view line) const {
    return regex_->Match(re2::StringPiece(line.data(), line.size()), 0, line.size(),
                         prefixOnly_ ? RE2::ANCHOR_START : RE2::ANCHOR_BOTH, nullptr, 0);
}

std::optional<LineMatch> LinePattern::match(std::string_view line) const {
    std::array<re2::StringPiece, MAX_GROUPS> pieces;
    re2::StringPiece text(line.data(), line.size());
    if (!regex_->Match(text, 0, line.size(), prefixOnly_ ? RE2::ANCHOR_START : RE2::ANCHOR_BOTH, pieces.data(),
                       static_cast<int>(groupNames_.size()))) {
        return std::nullopt;
    }
    LineMatch result(*this, line);
    for (std::size_t i = 0; i < groupNames_.size(); ++i) {
        if (pieces[i].data() == nullptr) {
            continue;
        }
        auto& span = result.spans_[i];
        span.present = true;
        span.offset = static_cast<std::size_t>(pieces[i].data() - line.data());
        span.length = runsToLineEnd_[i] ? line.size() - span.offset : pieces[i].size();
    }
    return result;
}

std::size_t LinePattern::groupIndex(std::string_view name) const {
    // Starts at 1 because slot 0 is the whole match and has no name. An unknown name throws, so a
    // misspelled group does not pass for one that took no part.
    for (std::size_t i = 1; i < groupNames_.size(); ++i) {
        if (groupNames_[i] == name) {
            return i;
        }
    }
    throw IllegalArgumentException("No group " + std::string(name) + " in pattern " + pattern_);
}

std::optional<std::string_view> LineMatch::group(std::size_t index) const {
    if (index >= pattern_->groupCount() || !spans_[index].present) {
        return std::nullopt;
    }
    return line_.substr(spans_[index].offset, spans_[index].length);
}

std::optional<std::string_view> LineMatch::group(std::string_view name) const {
    return group(pattern_->groupIndex(name));
}

std::string_view LineMatch::text(std::string_view name) const {
    return group(name).value_or(std::string_view());
}

std::optional<std::size_t> LineMatch::start(std::string_view name) const {
    std::size_t index = pattern_->groupIndex(name);
    if (!spans_[index].present) {
        return std::nullopt;
    }
    return halvenot::lib::commons::string::UnicodeUtils::utf16Length(line_.substr(0, spans_[index].offset));
}

}  // namespace quorvane::build::cli::binarysize
