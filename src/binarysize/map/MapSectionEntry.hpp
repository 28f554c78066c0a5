#pragma once

#include <cstdint>
#include <string>

#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::binarysize::map {

/** One line of a linker map's section list. */
class MapSectionEntry {
public:
    MapSectionEntry(std::uint64_t address, std::uint64_t size, std::string segment, std::string section)
        : address_(address), size_(size), segment_(std::move(segment)), section_(std::move(section)) {}

    std::uint64_t address() const { return address_; }
    std::uint64_t size() const { return size_; }
    const std::string& segment() const { return segment_; }
    const std::string& section() const { return section_; }

    /** Whether the section holds the address: its start (whatever the size) or below start plus size. */
    bool contains(std::uint64_t address) const {
        return address == address_ || (address > address_ && address - address_ < size_);
    }

    bool operator==(const MapSectionEntry&) const = default;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<MapSectionEntry>("MapSectionEntry", "quorvane.build.cli.binarysize.map")
            .withFields(field<&MapSectionEntry::address_>("address"), field<&MapSectionEntry::size_>("size"),
                        field<&MapSectionEntry::segment_>("segment"), field<&MapSectionEntry::section_>("section"))
            .createdBy(
                [](std::uint64_t address, std::uint64_t size, std::string segment, std::string section) {
                    return MapSectionEntry(address, size, std::move(segment), std::move(section));
                },
                "address", "size", "segment", "section");
    }

private:
    std::uint64_t address_;
    std::uint64_t size_;
    std::string segment_;
    std::string section_;
};

}  // namespace quorvane::binarysize::map
