#include "build/cli/binarysize/LineMatchCache.hpp"

#include <cstdint>
#include <cstring>

namespace quorvane::build::cli::binarysize {

namespace {

/** A quick hash of a line, eight bytes at a time; only the slot choice depends on it. */
std::uint64_t hashOf(std::string_view line) {
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = line.size() * MULTIPLIER;
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + i, sizeof(word));
        hash = (hash ^ word) * MULTIPLIER;
        hash ^= hash >> 29;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, line.data() + i, line.size() - i);
    hash = (hash ^ tail) * MULTIPLIER;
    return hash ^ (hash >> 32);
}

}  // namespace

LineMatchCache::LineMatchCache(const LinePattern& pattern, std::size_t slots) : pattern_(pattern) {
    std::size_t size = 1;
    while (size < slots) {
        size <<= 1;
    }
    slots_.resize(size);
}

bool LineMatchCache::match(std::string_view line, LineMatch& match) {
    Slot& slot = slots_[hashOf(line) & (slots_.size() - 1)];
    if (!slot.used || slot.line != line) {
        slot.used = true;
        slot.line.assign(line);
        slot.matched = pattern_.match(slot.line, slot.match);
    }
    if (slot.matched) {
        // The groups are offsets into the line, so they hold for the caller's copy of it.
        match = slot.match;
        match.line_ = line;
    }
    return slot.matched;
}

}  // namespace quorvane::build::cli::binarysize
