#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "build/cli/binarysize/LinePattern.hpp"

namespace quorvane::build::cli::binarysize {

/**
 * Remembers how recent lines matched one pattern, so that a line met again is answered
 * without running RE2 on it again: the answer for the same text is the same. Dumps
 * repeat many lines exactly (the same attribute with the same value, indented alike),
 * and each is matched once while it stays in the cache. The cache holds a fixed number
 * of lines; a line replaces the one stored in its slot.
 */
class LineMatchCache {
public:
    explicit LineMatchCache(const LinePattern& pattern, std::size_t slots = 1 << 14);

    /** The same as pattern().match(line, match). */
    bool match(std::string_view line, LineMatch& match);

    const LinePattern& pattern() const { return pattern_; }

private:
    struct Slot {
        bool used = false;
        bool matched = false;
        std::string line;
        LineMatch match;
    };

    const LinePattern& pattern_;
    std::vector<Slot> slots_;
};

}  // namespace quorvane::build::cli::binarysize
