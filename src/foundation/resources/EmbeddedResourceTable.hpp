#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quorvane::foundation::resources {

/** One file compiled into the executable: its name below resources/ and its bytes. */
struct EmbeddedResource {
    std::string_view name;
    std::string_view bytes;
};

/** The read-only table of embedded resources, generated at build time from resources/. */
class EmbeddedResourceTable {
public:
    EmbeddedResourceTable() = delete;

    static std::span<const EmbeddedResource> entries();

    /** The entry with exactly this name (no leading "/"), or null. */
    static const EmbeddedResource* findEntry(std::string_view name) {
        for (const auto& entry : entries()) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    }

    /** The bytes of the entry with exactly this name (no leading "/"), or none. */
    static std::optional<std::string_view> find(std::string_view name) {
        if (const EmbeddedResource* entry = findEntry(name)) {
            return entry->bytes;
        }
        return std::nullopt;
    }
};

}  // namespace quorvane::foundation::resources
