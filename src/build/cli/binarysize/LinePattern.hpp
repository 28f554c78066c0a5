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

namespace quorvane::build::cli::binarysize {

class LineMatch;

/**
 * An RE2 pattern (named groups written `(?P<name>...)`) that must match a whole line.
 *
 * Many line shapes end in `.*`, which matches whatever is left of a line, because a
 * line never holds a line terminator. Such a pattern is matched as the part before the
 * `.*`, anchored at the start of the line only, and the groups that the trailing `.*`
 * closes run to the end of the line: the result is the same as matching the whole
 * pattern, but the scan stops where the line's shape is decided.
 */
class LinePattern {
public:
    static constexpr std::size_t MAX_GROUPS = 8;

    /** Compiles the pattern; IllegalArgumentException when RE2 refuses it or it has too many groups. */
    explicit LinePattern(std::string_view pattern);
    ~LinePattern();

    LinePattern(const LinePattern&) = delete;
    LinePattern& operator=(const LinePattern&) = delete;

    /** The match of the whole line, or none. */
    std::optional<LineMatch> match(std::string_view line) const;

    /** Whether the pattern matches the whole line. */
    bool matches(std::string_view line) const;

    /** Index of the named group; IllegalArgumentException for an unknown name. */
    std::size_t groupIndex(std::string_view name) const;

    /** Number of groups, the whole match (index 0) included. */
    std::size_t groupCount() const { return groupNames_.size(); }

    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
    std::unique_ptr<re2::RE2> regex_;
    bool prefixOnly_ = false;
    std::vector<std::string> groupNames_;
    std::vector<bool> runsToLineEnd_;
};

/**
 * The match of one line: the line's text and, per group, its text (absent when the
 * group took no part) and its start column. A match refers to the parser's line
 * buffer and stays valid until the parser consumes its next line.
 */
class LineMatch {
public:
    std::string_view line() const { return line_; }

    /** Text of the group, absent when it did not take part in the match. */
    std::optional<std::string_view> group(std::string_view name) const;
    std::optional<std::string_view> group(std::size_t index) const;

    /** Text of a group that always takes part (empty otherwise). */
    std::string_view text(std::string_view name) const;

    /** 0-based character index (UTF-16 units) at which the group starts; absent when it took no part. */
    std::optional<std::size_t> start(std::string_view name) const;

    const LinePattern& pattern() const { return *pattern_; }

private:
    friend class LinePattern;
    friend class BinaryInfoParserBase;

    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
        bool present = false;
    };

    LineMatch(const LinePattern& pattern, std::string_view line) : pattern_(&pattern), line_(line) {}

    const LinePattern* pattern_;
    std::string_view line_;
    std::array<Span, LinePattern::MAX_GROUPS> spans_{};
};

}  // namespace quorvane::build::cli::binarysize
