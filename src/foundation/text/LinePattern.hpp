#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <re2/re2.h>

namespace quorvane::foundation::text {

/**
 * A compiled regular expression for report lines, with the character classes the report
 * formats are defined with spelled out where RE2's own differ.
 */
class LinePattern {
public:
    /** White space as the formats define `\s`: blank, tab, LF, vertical tab, form feed, CR (RE2's lacks VT). */
    static constexpr std::string_view WHITESPACE = "[\\t\\n\\x0B\\f\\r ]";
    /** Anything but that white space. */
    static constexpr std::string_view NON_WHITESPACE = "[^\\t\\n\\x0B\\f\\r ]";
    /** Any character but a line terminator (RE2's `.` excludes only LF). */
    static constexpr std::string_view ANY_BUT_LINE_END = "[^\\n\\r\\x{85}\\x{2028}\\x{2029}]";

    /** Compiles the pattern; a pattern that does not compile is an AssertionError. */
    explicit LinePattern(const std::string& pattern);

    LinePattern(const LinePattern&) = delete;
    LinePattern& operator=(const LinePattern&) = delete;

    /** Whether the whole text matches; on a match `groups` holds the first N capturing groups. */
    template <std::size_t N>
    bool fullMatch(std::string_view text, std::array<std::string_view, N>& groups) const {
        return match(text, RE2::ANCHOR_BOTH, groups.data(), N);
    }

    /** Whether the pattern occurs anywhere in the text; on a match `groups` holds the first N groups. */
    template <std::size_t N>
    bool find(std::string_view text, std::array<std::string_view, N>& groups) const {
        return match(text, RE2::UNANCHORED, groups.data(), N);
    }

private:
    bool match(std::string_view text, RE2::Anchor anchor, std::string_view* groups, std::size_t count) const;

    RE2 regex_;
};

}  // namespace quorvane::foundation::text
