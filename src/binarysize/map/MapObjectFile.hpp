#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::binarysize::map {

/**
 * One line of a linker map's object-file list. The object file's symbols are kept as
 * positions in the map's symbol list, so that each symbol is held once.
 */
class MapObjectFile {
public:
    MapObjectFile(std::int32_t id, std::string filePath) : id_(id), filePath_(std::move(filePath)) {}

    std::int32_t id() const { return id_; }
    const std::string& filePath() const { return filePath_; }
    /** Positions in MapFileInformation::symbols() of the symbols defined by this object file, in map order. */
    const std::vector<std::size_t>& symbols() const { return symbols_; }
    /** Always 0. */
    std::int32_t linkSize() const { return linkSize_; }

    void addSymbol(std::size_t position) { symbols_.push_back(position); }

    bool operator==(const MapObjectFile&) const = default;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<MapObjectFile>("MapObjectFile", "quorvane.build.cli.binarysize.map")
            .withFields(field<&MapObjectFile::id_>("id"), field<&MapObjectFile::filePath_>("filePath").json("filepath"),
                        field<&MapObjectFile::symbols_>("symbols"),
                        field<&MapObjectFile::linkSize_>("linkSize").json("linksize"))
            .createdBy([](std::int32_t id, std::string filePath) { return MapObjectFile(id, std::move(filePath)); },
                       "id", "filepath");
    }

private:
    std::int32_t id_;
    std::string filePath_;
    std::vector<std::size_t> symbols_;
    std::int32_t linkSize_ = 0;
};

}  // namespace quorvane::binarysize::map
