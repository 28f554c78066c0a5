#include "binarysize/map/MapSectionLookup.hpp"

#include <algorithm>

namespace quorvane::binarysize::map {

void MapSectionLookup::add(const std::shared_ptr<const MapSectionEntry>& section) {
    std::uint64_t first = section->address();
    // A section of size 0 still holds its start address; the range never wraps around.
    std::uint64_t span = section->size() == 0 ? 0 : section->size() - 1;
    std::uint64_t last = span > UINT64_MAX - first ? UINT64_MAX : first + span;

    auto it = covered_.upper_bound(first);
    if (it != covered_.begin() && std::prev(it)->second >= first) {
        it = std::prev(it);
    }
    std::uint64_t mergedFirst = first;
    std::uint64_t mergedLast = last;
    std::uint64_t cursor = first;
    bool done = false;
    while (it != covered_.end() && it->first <= last) {
        if (!done && it->first > cursor) {
            claim(cursor, it->first - 1, section);
        }
        if (it->second >= last) {
            done = true;
        } else if (!done) {
            cursor = std::max(cursor, it->second + 1);
        }
        mergedFirst = std::min(mergedFirst, it->first);
        mergedLast = std::max(mergedLast, it->second);
        it = covered_.erase(it);
    }
    if (!done) {
        claim(cursor, last, section);
    }
    covered_[mergedFirst] = mergedLast;
}

void MapSectionLookup::claim(std::uint64_t first, std::uint64_t last,
                             const std::shared_ptr<const MapSectionEntry>& section) {
    claims_.emplace(first, Claim{last, section});
}

std::shared_ptr<const MapSectionEntry> MapSectionLookup::find(std::uint64_t address) const {
    auto it = claims_.upper_bound(address);
    if (it == claims_.begin()) {
        return nullptr;
    }
    --it;
    return it->second.last >= address ? it->second.section : nullptr;
}

}  // namespace quorvane::binarysize::map
