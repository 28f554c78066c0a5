#include "foundation/text/LineMatchCache.hpp"

#include <algorithm>
#include <cstring>

namespace quorvane::foundation::text {

namespace {

/**
 * A quick hash of a line from its length and its first, middle and last eight bytes: a
 * weak one only makes lines share a slot more often; the text decides equality.
 */
std::uint64_t hashOf(std::string_view line) {
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ULL;
    auto word = [&line](std::size_t at) {
        std::uint64_t value = 0;
        std::memcpy(&value, line.data() + at, std::min<std::size_t>(8, line.size() - at));
        return value;
    };
    std::size_t last = line.size() > 8 ? line.size() - 8 : 0;
    std::uint64_t hash = (word(0) ^ line.size()) * MULTIPLIER;
    hash = (hash ^ word(last / 2)) * MULTIPLIER;
    hash = (hash ^ word(last)) * MULTIPLIER;
    return hash ^ (hash >> 29);
}

}  // namespace

LineMatchCache::LineMatchCache(const LinePattern& pattern) : pattern_(pattern), slots_(SLOTS) {}

bool LineMatchCache::match(std::string_view line, LineMatch& match) {
    if (line.empty() || line.size() > MAX_LINE) {
        return pattern_.match(line, match);
    }
    std::uint64_t hash = hashOf(line);
    Slot& slot = slots_[(hash >> 20) % SLOTS];
    if (slot.hash == hash && slot.length == line.size() && std::memcmp(slot.text.data(), line.data(), line.size()) == 0) {
        if (slot.matched) {
            // The groups are offsets into the line, so they hold for the caller's line as well.
            match.pattern_ = &pattern_;
            match.line_ = line;
            match.asciiLine_ = false;
            for (std::size_t i = 0; i < pattern_.groupCount(); ++i) {
                match.spans_[i].offset = slot.offsets[i] == ABSENT ? LineMatch::ABSENT : slot.offsets[i];
                match.spans_[i].length = slot.lengths[i];
            }
        }
        return slot.matched;
    }
    bool matched = pattern_.match(line, match);
    slot.hash = hash;
    slot.length = static_cast<std::uint8_t>(line.size());
    slot.matched = matched;
    std::memcpy(slot.text.data(), line.data(), line.size());
    if (matched) {
        for (std::size_t i = 0; i < pattern_.groupCount(); ++i) {
            bool absent = match.spans_[i].offset == LineMatch::ABSENT;
            slot.offsets[i] = absent ? ABSENT : static_cast<std::uint8_t>(match.spans_[i].offset);
            slot.lengths[i] = absent ? 0 : static_cast<std::uint8_t>(match.spans_[i].length);
        }
    }
    return matched;
}

}  // namespace quorvane::foundation::text
