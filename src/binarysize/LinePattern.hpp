#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace quorvane::binarysize {

class LineMatch;

/**
 * An RE2 pattern (named groups written `(?P<name>...)`) that must match a whole line.
 *
 * Many line shapes end in `.*`, which matches whatever is left of a line, because a
 * line never holds a line terminator. Such a pattern is matched as the part before the
 * `.*`, anchored at the start of the line only, and the groups that the trailing `.*`
 * closes run to the end of the line: the result is the same as matching the whole
 * pattern, but the scan stops where the line's shape is decided.
 *
 * Likewise a pattern that begins with `\s*` or `\s+` followed by something that cannot
 * be white space (a literal character or `\S`) must take exactly the line's leading
 * white space there; it is matched from the first other character on.
 */
class LinePattern {
public:
    static constexpr std::size_t MAX_GROUPS = 6;

    /** Compiles the pattern; IllegalArgumentException when RE2 refuses it or it has too many groups. */
    explicit LinePattern(std::string_view pattern);
    ~LinePattern();

    LinePattern(const LinePattern&) = delete;
    LinePattern& operator=(const LinePattern&) = delete;

    /** Matches the whole line; fills `match` and answers true on success. */
    bool match(std::string_view line, LineMatch& match) const;

    /** The match of the whole text, or none. */
    std::optional<LineMatch> match(std::string_view line) const;

    /** Whether the pattern matches the whole line. */
    bool matches(std::string_view line) const;

    /** Index of the named group; IllegalArgumentException for an unknown name. */
    std::size_t groupIndex(std::string_view name) const;

    /** Number of groups, the whole match (index 0) included. */
    std::size_t groupCount() const { return groupNames_.size(); }

    const std::string& pattern() const { return pattern_; }

private:
    static constexpr std::size_t NO_MATCH = static_cast<std::size_t>(-1);

    /** How many leading characters the stripped `\s*` or `\s+` takes; NO_MATCH when `\s+` finds none. */
    std::size_t blanksToSkip(std::string_view line) const;

    std::string pattern_;
    std::unique_ptr<re2::RE2> regex_;
    bool prefixOnly_ = false;
    enum class ELeadingBlanks { NONE, ANY, SOME } leadingBlanks_ = ELeadingBlanks::NONE;
    std::vector<std::string> groupNames_;
    std::array<bool, MAX_GROUPS> runsToLineEnd_{};
};

/**
 * The match of one line: the line's text and, per group, its text (absent when the
 * group took no part) and its start column. A match handed out by a parser refers to
 * the parser's line buffer and stays valid until the parser consumes its next line.
 */
class LineMatch {
public:
    LineMatch() = default;

    std::string_view line() const { return line_; }

    /** Text of the group, absent when it did not take part in the match. */
    std::optional<std::string_view> group(std::size_t index) const {
        if (pattern_ == nullptr || index >= pattern_->groupCount() || spans_[index].offset == ABSENT) {
            return std::nullopt;
        }
        return line_.substr(spans_[index].offset, spans_[index].length);
    }
    std::optional<std::string_view> group(std::string_view name) const;

    /** Text of a group that always takes part (empty otherwise). */
    std::string_view text(std::size_t index) const { return group(index).value_or(std::string_view()); }
    std::string_view text(std::string_view name) const;

    /** 0-based character index (UTF-16 units) at which the group starts; absent when it took no part. */
    std::optional<std::size_t> start(std::size_t index) const {
        if (pattern_ == nullptr || index >= pattern_->groupCount() || spans_[index].offset == ABSENT) {
            return std::nullopt;
        }
        return asciiLine_ ? spans_[index].offset : columnBefore(spans_[index].offset);
    }
    std::optional<std::size_t> start(std::string_view name) const;

    const LinePattern& pattern() const { return *pattern_; }

private:
    friend class LinePattern;
    friend class LineMatchCache;
    friend class BinaryInfoParserBase;

    static constexpr std::size_t ABSENT = static_cast<std::size_t>(-1);

    /** Number of UTF-16 units before the byte offset. */
    std::size_t columnBefore(std::size_t offset) const;

    struct Span {
        std::size_t offset = ABSENT;
        std::size_t length = 0;
    };

    const LinePattern* pattern_ = nullptr;
    std::string_view line_;
    bool asciiLine_ = false;  // known to hold ASCII only: columns are byte offsets
    std::array<Span, LinePattern::MAX_GROUPS> spans_{};
};

}  // namespace quorvane::binarysize
