#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::binarysize::dwarf {

/** Read access to one debugging information entry: what the attribute readers and the resolver look at. */
class DwarfEntryView {
public:
    virtual ~DwarfEntryView() = default;

    /** The offset as printed: "0x" and lower-case hexadecimal digits. */
    virtual std::string_view offset() const = 0;

    /** The tag, a word that begins with DW_TAG_. */
    virtual std::string_view tagName() const = 0;

    /** The value text of the named attribute, or nothing. */
    virtual std::optional<std::string_view> getAttribute(std::string_view name) const = 0;

    bool hasAttribute(std::string_view name) const { return getAttribute(name).has_value(); }

    /** Calls the visitor with name and value of each attribute, in the order they were first read. */
    virtual void forEachAttribute(const std::function<void(std::string_view, std::string_view)>& visitor) const = 0;

    /** The text form used in messages. */
    virtual std::string toString() const = 0;

protected:
    DwarfEntryView() = default;
    DwarfEntryView(const DwarfEntryView&) = default;
    DwarfEntryView(DwarfEntryView&&) = default;
    DwarfEntryView& operator=(const DwarfEntryView&) = default;
    DwarfEntryView& operator=(DwarfEntryView&&) = default;
};

}  // namespace quorvane::binarysize::dwarf
