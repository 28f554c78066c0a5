#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "binarysize/map/MapSectionEntry.hpp"

namespace quorvane::binarysize::map {

/**
 * Finds the first section, in the order they were added, that holds an address.
 * Sections may overlap; an earlier one keeps every address it holds, so each address
 * range is claimed once by its first section. Adding and finding take logarithmic
 * time, whatever the number and the overlaps of the sections.
 */
class MapSectionLookup {
public:
    void add(const std::shared_ptr<const MapSectionEntry>& section);

    /** The first added section holding the address, or null. */
    std::shared_ptr<const MapSectionEntry> find(std::uint64_t address) const;

private:
    struct Claim {
        std::uint64_t last;
        std::shared_ptr<const MapSectionEntry> section;
    };

    void claim(std::uint64_t first, std::uint64_t last, const std::shared_ptr<const MapSectionEntry>& section);

    std::map<std::uint64_t, Claim> claims_;       // disjoint ranges by first address
    std::map<std::uint64_t, std::uint64_t> covered_;  // union of the claims, overlapping ranges merged
};

}  // namespace quorvane::binarysize::map
