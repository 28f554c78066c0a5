#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binarysize/dwarf/DwarfEntryView.hpp"

namespace quorvane::binarysize::dwarf {

/**
 * One debugging information entry with its children, as an immutable value: the offset
 * as printed, the tag, the attribute texts and the nested entries in dump order.
 * Copying, comparing, hashing, printing and destroying never recurse, so trees of any
 * depth are safe.
 */
class DwarfDebuggingInformationEntry : public DwarfEntryView {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    class Builder;

    DwarfDebuggingInformationEntry(std::string offset, std::string tagName, Attributes attributes,
                                   std::vector<DwarfDebuggingInformationEntry> children);
    DwarfDebuggingInformationEntry(const DwarfDebuggingInformationEntry& other);
    DwarfDebuggingInformationEntry(DwarfDebuggingInformationEntry&&) noexcept = default;
    DwarfDebuggingInformationEntry& operator=(const DwarfDebuggingInformationEntry& other);
    DwarfDebuggingInformationEntry& operator=(DwarfDebuggingInformationEntry&&) noexcept;
    ~DwarfDebuggingInformationEntry() override;

    std::string_view offset() const override { return offset_; }
    std::string_view tagName() const override { return tagName_; }
    std::optional<std::string_view> getAttribute(std::string_view name) const override;
    void forEachAttribute(const std::function<void(std::string_view, std::string_view)>& visitor) const override;

    /** The attributes, each name once, in the order they were first read. */
    const Attributes& attributes() const { return attributes_; }
    const std::vector<DwarfDebuggingInformationEntry>& children() const { return children_; }

    /**
     * "DwarfDebuggingInformationEntry[offset=..., tagName=..., attributes={name=value, ...},
     * children=[...]]" with the children written in full.
     */
    std::string toString() const override;

    /** Member-wise: the attributes compare as maps, the children as ordered lists. */
    bool operator==(const DwarfDebuggingInformationEntry& other) const;

    std::size_t hash() const;

    /** Appends "DwarfDebuggingInformationEntry[offset=..., tagName=..., attributes=" to `text`. */
    static void appendHead(std::string& text, std::string_view offset, std::string_view tagName);

private:
    std::string offset_;
    std::string tagName_;
    Attributes attributes_;
    std::vector<DwarfDebuggingInformationEntry> children_;
};

/** Collects one entry while it is read. */
class DwarfDebuggingInformationEntry::Builder {
public:
    Builder(std::string offset, std::string tagName);

    /** Starts the value of an attribute; an earlier value of the same name is replaced. */
    void addAttribute(std::string_view name, std::string_view value);
    /** Appends a line feed and the text to the value of the attribute. */
    void continueAttribute(std::string_view name, std::string_view value);
    void addChild(DwarfDebuggingInformationEntry child);

    DwarfDebuggingInformationEntry build();

private:
    std::string offset_;
    std::string tagName_;
    Attributes attributes_;
    std::vector<DwarfDebuggingInformationEntry> children_;
};

}  // namespace quorvane::binarysize::dwarf
