#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binarysize/map/MapObjectFile.hpp"
#include "binarysize/map/MapSectionEntry.hpp"
#include "binarysize/map/MapSymbolEntry.hpp"

namespace quorvane::binarysize::map {

/** What one linker map says: the binary, its architecture, object files, sections and symbols in file order. */
class MapFileInformation {
public:
    MapFileInformation(std::optional<std::string> binaryFile, std::optional<std::string> architecture,
                       std::map<std::int32_t, MapObjectFile> objectFiles,
                       std::vector<std::shared_ptr<const MapSectionEntry>> sections,
                       std::deque<MapSymbolEntry> symbols)
        : binaryFile_(std::move(binaryFile)),
          architecture_(std::move(architecture)),
          objectFiles_(std::move(objectFiles)),
          sections_(std::move(sections)),
          symbols_(std::move(symbols)) {}

    const std::optional<std::string>& binaryFile() const { return binaryFile_; }
    const std::optional<std::string>& architecture() const { return architecture_; }
    const std::map<std::int32_t, MapObjectFile>& objectFiles() const { return objectFiles_; }
    const std::vector<std::shared_ptr<const MapSectionEntry>>& sections() const { return sections_; }
    /** Every kept and every dead-stripped symbol, in the order of their lines. */
    const std::deque<MapSymbolEntry>& symbols() const { return symbols_; }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<MapFileInformation>("MapFileInformation", "quorvane.build.cli.binarysize.map")
            .withFields(field<&MapFileInformation::binaryFile_>("binaryFile").json("binaryfile").nullable(),
                        field<&MapFileInformation::architecture_>("architecture").nullable(),
                        field<&MapFileInformation::objectFiles_>("objectFiles").json("objectfiles"),
                        field<&MapFileInformation::sections_>("sections"),
                        field<&MapFileInformation::symbols_>("symbols"))
            .createdBy(
                [](std::optional<std::string> binaryFile, std::optional<std::string> architecture,
                   std::map<std::int32_t, MapObjectFile> objectFiles,
                   std::vector<std::shared_ptr<const MapSectionEntry>> sections, std::deque<MapSymbolEntry> symbols) {
                    return MapFileInformation(std::move(binaryFile), std::move(architecture), std::move(objectFiles),
                                              std::move(sections), std::move(symbols));
                },
                "binaryfile", "architecture", "objectfiles", "sections", "symbols");
    }

    /** The object file of the id, or null when the map lists none. */
    const MapObjectFile* findObjectFile(std::int32_t id) const {
        auto found = objectFiles_.find(id);
        return found == objectFiles_.end() ? nullptr : &found->second;
    }

private:
    std::optional<std::string> binaryFile_;
    std::optional<std::string> architecture_;
    std::map<std::int32_t, MapObjectFile> objectFiles_;
    std::vector<std::shared_ptr<const MapSectionEntry>> sections_;
    std::deque<MapSymbolEntry> symbols_;  // grows without copying: maps list millions
};

}  // namespace quorvane::binarysize::map
