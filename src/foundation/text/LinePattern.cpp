#include "foundation/text/LinePattern.hpp"

#include <re2/re2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::foundation::text {

namespace {

using quorvane::foundation::errors::IllegalArgumentException;

/** What the trailing `.*` of a pattern allows: the prefix to match and the groups closed after it. */
struct TrailingRest {
    std::string prefix;
    std::vector<int> closedGroups;  // capture indices of the groups that run to the line end
};

/**
 * The position of the "]" that closes the character class opened at `open` (the pattern's
 * size when none does): a "]" right after the opening (or after its "^") is a member, as
 * are escaped characters and named classes such as [:alpha:].
 */
std::size_t classEnd(std::string_view pattern, std::size_t open) {
    std::size_t j = open + 1;
    if (j < pattern.size() && pattern[j] == '^') {
        ++j;
    }
    if (j < pattern.size() && pattern[j] == ']') {
        ++j;
    }
    while (j < pattern.size() && pattern[j] != ']') {
        if (pattern[j] == '\\') {
            ++j;
        } else if (pattern[j] == '[' && j + 1 < pattern.size() && pattern[j + 1] == ':') {
            std::size_t close = pattern.find(":]", j + 2);
            if (close != std::string_view::npos) {
                j = close + 1;
            }
        }
        ++j;
    }
    return std::min(j, pattern.size());
}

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
    std::vector<OpenGroup> open;
    bool topLevelAlternative = false;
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
        if (c == '\\') {
            i += 2;
            continue;
        }
        if (c == '[') {
            i = classEnd(pattern, i) + 1;
            continue;
        }
        if (c == '(') {
            bool capturing = true;
            if (i + 1 < pattern.size() && pattern[i + 1] == '?') {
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
    if (restStart == std::string_view::npos || !open.empty() || topLevelAlternative || alternativeAfterRest) {
        return std::nullopt;
    }
    TrailingRest rest;
    rest.prefix = std::string(pattern.substr(0, restStart)) + std::string(pattern.substr(restStart + 2));
    rest.closedGroups = std::move(closedAfterRest);
    return rest;
}

/**
 * Whether the pattern starts with `\s*` or `\s+` that must take all leading white space:
 * the next token (after any opening parentheses of capturing groups) is `\S` or a literal
 * that is no white space. Answers the pattern without it.
 */
std::optional<std::string> withoutLeadingBlanks(std::string_view pattern, bool& some) {
    if (!pattern.starts_with("\\s*") && !pattern.starts_with("\\s+")) {
        return std::nullopt;
    }
    some = pattern[2] == '+';
    std::string_view rest = pattern.substr(3);
    std::string_view next = rest;
    while (next.starts_with("(?P<")) {
        std::size_t close = next.find('>');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        next.remove_prefix(close + 1);
    }
    bool literal = !next.empty() && ((next[0] >= 'A' && next[0] <= 'Z') || (next[0] >= 'a' && next[0] <= 'z') ||
                                     (next[0] >= '0' && next[0] <= '9') || next[0] == '_' || next[0] == '#');
    bool notBlank = next.starts_with("\\S");
    // A quantifier after the literal could let it match nothing.
    std::size_t after = notBlank ? 2 : 1;
    bool quantified = next.size() > after && (next[after] == '*' || next[after] == '?' || next[after] == '{');
    if ((!literal && !notBlank) || quantified) {
        return std::nullopt;
    }
    return std::string(rest);
}

/** The white space of TEXT classes as members of a character class. */
constexpr std::string_view TEXT_BLANKS = "\\t\\n\\x0B\\f\\r ";

/**
 * The pattern with TEXT classes spelled out in RE2's terms: `\s` and `\S` as the classes of
 * TEXT_BLANKS, `.` as anything but LinePattern::LINE_TERMINATORS, `\s` inside a class as its
 * members. `\S` inside a class has no such spelling and is refused.
 */
std::string withTextClasses(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            char escaped = pattern[++i];
            if (escaped == 's') {
                out.append("[").append(TEXT_BLANKS).append("]");
            } else if (escaped == 'S') {
                out.append("[^").append(TEXT_BLANKS).append("]");
            } else {
                out.push_back(c);
                out.push_back(escaped);
            }
        } else if (c == '[') {
            // The members are copied, `\s` among them spelled out.
            std::size_t end = std::min(classEnd(pattern, i) + 1, pattern.size());
            for (std::size_t j = i; j < end; ++j) {
                if (pattern[j] == '\\' && j + 1 < end) {
                    char escaped = pattern[++j];
                    if (escaped == 'S') {
                        throw IllegalArgumentException("\\S inside a character class is not supported: " +
                                                       std::string(pattern));
                    }
                    if (escaped == 's') {
                        out.append(TEXT_BLANKS);
                    } else {
                        out.push_back('\\');
                        out.push_back(escaped);
                    }
                } else {
                    out.push_back(pattern[j]);
                }
            }
            i = end - 1;
        } else if (c == '.') {
            out.append("[^").append(LinePattern::LINE_TERMINATORS).append("]");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool isBlank(char c, LinePattern::ECharacterClasses classes) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' ||
           (c == '\v' && classes == LinePattern::ECharacterClasses::TEXT);
}

/** Number of leading characters that `\s` matches; runs of spaces go eight at a time. */
std::size_t leadingBlanks(std::string_view line, LinePattern::ECharacterClasses classes) {
    constexpr std::uint64_t SPACES = 0x2020202020202020ULL;
    std::size_t blanks = 0;
    for (; blanks + 8 <= line.size(); blanks += 8) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + blanks, sizeof(word));
        if (word != SPACES) {
            break;
        }
    }
    while (blanks < line.size() && isBlank(line[blanks], classes)) {
        ++blanks;
    }
    return blanks;
}

}  // namespace

LinePattern::LinePattern(std::string_view pattern, ECharacterClasses classes) : pattern_(pattern), classes_(classes) {
    // Only RE2's `.` stops at nothing a line can hold.
    auto rest = classes == ECharacterClasses::RE2 ? findTrailingRest(pattern) : std::nullopt;
    prefixOnly_ = rest.has_value();
    std::string compiled = prefixOnly_ ? rest->prefix : pattern_;
    bool some = false;
    if (auto stripped = withoutLeadingBlanks(compiled, some)) {
        leadingBlanks_ = some ? ELeadingBlanks::SOME : ELeadingBlanks::ANY;
        compiled = *stripped;
    }
    if (classes == ECharacterClasses::TEXT) {
        compiled = withTextClasses(compiled);
    }
    RE2::Options options;
    options.set_log_errors(false);
    regex_ = std::make_unique<RE2>(compiled, options);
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
    if (prefixOnly_) {
        runsToLineEnd_[0] = true;
        for (int index : rest->closedGroups) {
            runsToLineEnd_[static_cast<std::size_t>(index)] = true;
        }
    }
}

LinePattern::~LinePattern() = default;

std::size_t LinePattern::blanksToSkip(std::string_view line) const {
    if (leadingBlanks_ == ELeadingBlanks::NONE) {
        return 0;
    }
    std::size_t blanks = leadingBlanks(line, classes_);
    return blanks == 0 && leadingBlanks_ == ELeadingBlanks::SOME ? NO_MATCH : blanks;
}

bool LinePattern::matches(std::string_view line) const {
    std::size_t skipped = blanksToSkip(line);
    if (skipped == NO_MATCH) {
        return false;
    }
    std::string_view text = line.substr(skipped);
    return regex_->Match(re2::StringPiece(text.data(), text.size()), 0, text.size(),
                         prefixOnly_ ? RE2::ANCHOR_START : RE2::ANCHOR_BOTH, nullptr, 0);
}

bool LinePattern::match(std::string_view line, LineMatch& match) const {
    std::size_t skipped = blanksToSkip(line);
    if (skipped == NO_MATCH) {
        return false;
    }
    std::string_view text = line.substr(skipped);
    std::array<re2::StringPiece, MAX_GROUPS> pieces;
    std::size_t groups = groupNames_.size();
    if (!regex_->Match(re2::StringPiece(text.data(), text.size()), 0, text.size(),
                       prefixOnly_ ? RE2::ANCHOR_START : RE2::ANCHOR_BOTH, pieces.data(), static_cast<int>(groups))) {
        return false;
    }
    match.pattern_ = this;
    match.line_ = line;
    match.asciiLine_ = false;
    for (std::size_t i = 0; i < groups; ++i) {
        auto& span = match.spans_[i];
        if (pieces[i].data() == nullptr) {
            span.offset = LineMatch::ABSENT;
            continue;
        }
        span.offset = static_cast<std::size_t>(pieces[i].data() - line.data());
        span.length = runsToLineEnd_[i] ? line.size() - span.offset : pieces[i].size();
    }
    // The whole match includes the skipped white space.
    match.spans_[0].length += match.spans_[0].offset;
    match.spans_[0].offset = 0;
    return true;
}

std::optional<LineMatch> LinePattern::match(std::string_view line) const {
    LineMatch result;
    if (!match(line, result)) {
        return std::nullopt;
    }
    return result;
}

std::size_t LinePattern::groupIndex(std::string_view name) const {
    for (std::size_t i = 1; i < groupNames_.size(); ++i) {
        if (groupNames_[i] == name) {
            return i;
        }
    }
    throw IllegalArgumentException("No group " + std::string(name) + " in pattern " + pattern_);
}

std::optional<std::string_view> LineMatch::group(std::string_view name) const {
    return group(pattern_->groupIndex(name));
}

std::string_view LineMatch::text(std::string_view name) const {
    return text(pattern_->groupIndex(name));
}

std::size_t LineMatch::columnBefore(std::size_t offset) const {
    std::string_view before = line_.substr(0, offset);
    std::uint64_t highBits = 0;
    std::size_t i = 0;
    for (; i + 8 <= before.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, before.data() + i, sizeof(word));
        highBits |= word;
    }
    for (; i < before.size(); ++i) {
        highBits |= static_cast<unsigned char>(before[i]);
    }
    bool ascii = (highBits & 0x8080808080808080ULL) == 0;
    return ascii ? before.size() : UnicodeUtils::utf16Length(before);
}

std::optional<std::size_t> LineMatch::start(std::string_view name) const {
    return start(pattern_->groupIndex(name));
}

}  // namespace quorvane::foundation::text
