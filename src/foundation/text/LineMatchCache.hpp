#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/text/LinePattern.hpp"

namespace quorvane::foundation::text {

/**
 * Remembers how recent lines matched one pattern, so that a line met again is answered
 * without running RE2 on it again: the answer for the same text is the same. Dumps
 * repeat many lines exactly (the same attribute with the same value, indented alike),
 * and each is matched once while it stays in the cache. The cache is small enough to
 * stay in the processor's caches: a fixed number of slots, each holding one line of up
 * to MAX_LINE bytes in place (longer lines are always matched); a line replaces the one
 * in its slot.
 */
class LineMatchCache {
public:
    static constexpr std::size_t SLOTS = 1024;
    static constexpr std::size_t MAX_LINE = 112;

    explicit LineMatchCache(const LinePattern& pattern);

    /** The same as pattern().match(line, match). */
    bool match(std::string_view line, LineMatch& match);

    const LinePattern& pattern() const { return pattern_; }

private:
    static constexpr std::uint8_t ABSENT = 0xFF;

    struct Slot {
        std::uint64_t hash = 0;
        std::uint8_t length = 0;  // of the line; 0 marks an unused slot
        bool matched = false;
        std::array<std::uint8_t, LinePattern::MAX_GROUPS> offsets{};  // ABSENT for a group that took no part
        std::array<std::uint8_t, LinePattern::MAX_GROUPS> lengths{};
        std::array<char, MAX_LINE> text{};
    };

    const LinePattern& pattern_;
    std::vector<Slot> slots_;
};

}  // namespace quorvane::foundation::text
