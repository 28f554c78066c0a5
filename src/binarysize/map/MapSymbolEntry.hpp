#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "binarysize/map/MapSectionEntry.hpp"

namespace quorvane::binarysize::map {

/** One kept or dead-stripped symbol of a linker map. */
class MapSymbolEntry {
public:
    /** The address given to dead-stripped symbols, which have none. */
    static constexpr std::uint64_t DEAD_STRIPPED_ADDRESS = std::numeric_limits<std::int64_t>::max();

    MapSymbolEntry(std::uint64_t address, std::uint64_t size, std::int32_t fileId, std::string name,
                   std::shared_ptr<const MapSectionEntry> section)
        : address_(address), size_(size), fileId_(fileId), name_(std::move(name)), section_(std::move(section)) {}

    std::uint64_t address() const { return address_; }
    std::uint64_t size() const { return size_; }
    std::int32_t fileId() const { return fileId_; }
    const std::string& name() const { return name_; }
    /** The section holding the symbol; null for a dead-stripped symbol. */
    const MapSectionEntry* section() const { return section_.get(); }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<MapSymbolEntry>("MapSymbolEntry", "quorvane.build.cli.binarysize.map")
            .withFields(field<&MapSymbolEntry::address_>("address"), field<&MapSymbolEntry::size_>("size"),
                        field<&MapSymbolEntry::fileId_>("fileId").json("fileid"),
                        field<&MapSymbolEntry::name_>("name"), field<&MapSymbolEntry::section_>("section").nullable())
            .createdBy(
                [](std::uint64_t address, std::uint64_t size, std::int32_t fileId, std::string name,
                   std::shared_ptr<const MapSectionEntry> section) {
                    return MapSymbolEntry(address, size, fileId, std::move(name), std::move(section));
                },
                "address", "size", "fileid", "name", "section");
    }

    bool operator==(const MapSymbolEntry& other) const {
        return address_ == other.address_ && size_ == other.size_ && fileId_ == other.fileId_ &&
               name_ == other.name_ &&
               (section_ == other.section_ || (section_ && other.section_ && *section_ == *other.section_));
    }

private:
    std::uint64_t address_;
    std::uint64_t size_;
    std::int32_t fileId_;
    std::string name_;
    std::shared_ptr<const MapSectionEntry> section_;
};

}  // namespace quorvane::binarysize::map
