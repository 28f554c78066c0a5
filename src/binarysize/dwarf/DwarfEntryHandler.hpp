#pragma once

#include <string_view>

#include "binarysize/dwarf/DwarfEntryView.hpp"

namespace quorvane::binarysize::dwarf {

/**
 * Receives the entries of a dump as the parser reads them. `startEntry` comes at an
 * entry's tag line (offset and tag known, no attributes yet), so the calls arrive in
 * pre-order; `endEntry` comes once the entry and all its children are read, with its
 * attributes complete. Between them come the calls for the entry's children.
 */
class DwarfEntryHandler {
public:
    virtual ~DwarfEntryHandler() = default;

    virtual void startEntry(const DwarfEntryView& entry) = 0;
    virtual void endEntry(const DwarfEntryView& entry) = 0;

    /** Whether entries handed to the handler should carry the attribute; all of them unless told otherwise. */
    virtual bool keepsAttribute(std::string_view name) const {
        (void)name;
        return true;
    }
};

}  // namespace quorvane::binarysize::dwarf
