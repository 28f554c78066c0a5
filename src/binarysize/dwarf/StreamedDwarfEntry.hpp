#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "binarysize/dwarf/DwarfEntryView.hpp"

namespace quorvane::binarysize::dwarf {

/**
 * One entry as the dump parser streams it: offset, tag and attributes, without the
 * children (they are streamed on their own). The parser reuses the object, and its
 * text buffers, for the entries that follow; a handler copies what it keeps.
 */
class StreamedDwarfEntry : public DwarfEntryView {
public:
    std::string_view offset() const override { return offset_; }
    std::string_view tagName() const override { return tagName_; }
    std::optional<std::string_view> getAttribute(std::string_view name) const override;
    std::string toString() const override;
    void forEachAttribute(const std::function<void(std::string_view, std::string_view)>& visitor) const override;

    /** Starts a new entry with no attributes. */
    void reset(std::string_view offset, std::string_view tagName);

    /**
     * Starts the value of an attribute; a second attribute of the same name replaces the
     * first. Answers the attribute's position for continueAttribute.
     */
    std::size_t addAttribute(std::string_view name, std::string_view value);

    /** Appends a line feed and a continuation line to the value of the attribute at the position. */
    void continueAttribute(std::size_t position, std::string_view value);

private:
    struct Attribute {
        std::string name;
        std::string value;
    };

    const Attribute* find(std::string_view name) const;

    std::string offset_;
    std::string tagName_;
    std::vector<Attribute> attributes_;
    std::size_t count_ = 0;
};

}  // namespace quorvane::binarysize::dwarf
