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

namespace quorvane::foundation::text {

class LineMatch;

/**
 * An RE2 pattern (named groups written `(?P<name>...)`) matched against a whole line or
 * value. What `\s`, `\S` and `.` mean is chosen where the pattern is made (ECharacterClasses):
 * the map-file and DWARF-dump line shapes are defined with RE2's own classes, the report
 * parsers' and the DWARF attribute values' patterns with those of plain text.
 *
 * Many line shapes end in `.*`, which matches whatever is left of a line, because a
 * line never holds a line terminator. Such a pattern (with RE2's classes, where `.` stops
 * only at a line feed) is matched as the part before the `.*`, anchored at the start of
 * the line only, and the groups that the trailing `.*` closes run to the end of the line:
 * the result is the same as matching the whole pattern, but the scan stops where the
 * line's shape is decided.
 *
 * Likewise a pattern that begins with `\s*` or `\s+` followed by something that cannot
 * be white space (a literal character or `\S`) must take exactly the line's leading
 * white space there; it is matched from the first other character on.
 */
class LinePattern {
public:
    static constexpr std::size_t MAX_GROUPS = 6;

    /** The meaning of `\s`, `\S` and `.` in a pattern (`\d` and `\w` are ASCII in both). */
    enum class ECharacterClasses {
        /** RE2's own: `\s` is space, tab, line feed, form feed and carriage return; `.` anything but a line feed. */
        RE2,
        /**
         * Plain text's: `\s` is space, tab, line feed, vertical tab, form feed and carriage
         * return, `\S` anything else; `.` anything but a line terminator (line feed, carriage
         * return, U+0085, U+2028, U+2029), so that no match runs across lines joined into one text.
         */
        TEXT,
    };

    /** The line terminators of ECharacterClasses::TEXT, as members of a character class. */
    static constexpr std::string_view LINE_TERMINATORS = "\\n\\r\\x{85}\\x{2028}\\x{2029}";

    /**
     * Compiles the pattern; IllegalArgumentException when RE2 refuses it, it has too many
     * groups, or it uses `\S` inside a character class under TEXT classes.
     */
    LinePattern(std::string_view pattern, ECharacterClasses classes);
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
    ECharacterClasses classes_;
    std::unique_ptr<re2::RE2> regex_;
    bool prefixOnly_ = false;
    enum class ELeadingBlanks { NONE, ANY, SOME } leadingBlanks_ = ELeadingBlanks::NONE;
    std::vector<std::string> groupNames_;
    std::array<bool, MAX_GROUPS> runsToLineEnd_{};
};

/**
 * The match of one line: the line's text and, per group, its text (absent when the
 * group took no part) and its start column. A match refers to the text it was made
 * from (a line parser's buffer, say) and is valid while that text is.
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

    /** Declares the line ASCII only, as a reader that knows it may: columns are then byte offsets. */
    void setAsciiLine(bool ascii) { asciiLine_ = ascii; }

    /** Moves the match over to an equal copy of its line: the groups are kept as offsets. */
    void moveToLine(std::string_view sameLine) { line_ = sameLine; }

private:
    friend class LinePattern;
    friend class LineMatchCache;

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

}  // namespace quorvane::foundation::text
