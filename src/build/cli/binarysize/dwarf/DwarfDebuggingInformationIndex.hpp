#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::build::cli::binarysize::dwarf {

/**
 * The entries that references may lead to, by numeric offset. Only what a reference
 * can use of an entry is kept (its declaration and its own specification), so the index
 * of a large dump stays small. When several entries carry one offset, the one later in
 * pre-order wins, whatever order they are put in.
 */
class DwarfDebuggingInformationIndex {
public:
    /** Whether and where an entry's DW_AT_specification leads. */
    enum class ESpecification : std::uint8_t { NONE, UNREADABLE, OFFSET };

    /** What the index keeps of an entry. */
    struct IndexedEntry {
        std::uint64_t sequence = 0;  // position in pre-order
        bool usable = false;         // false for an entry that no reference may use (artificial, say)
        bool functionTag = false;    // a subprogram or inlined subroutine
        ESpecification specification = ESpecification::NONE;
        std::uint64_t specificationOffset = 0;
        bool declared = false;  // name, file and line were read
        std::string_view name;
        std::string_view file;
        std::uint64_t line = 0;
    };

    /** Stores the entry under the offset unless an entry later in pre-order is stored there. */
    void put(std::uint64_t offset, const IndexedEntry& entry);

    /** The entry stored under the offset, or null. */
    const IndexedEntry* get(std::uint64_t offset) const;

    std::size_t size() const { return entries_.size(); }

private:
    static constexpr std::uint32_t EMPTY_SLOT = UINT32_MAX;

    std::size_t slotOf(std::uint64_t offset) const;
    void grow();

    // Open addressing with linear probing: offsets and positions in entries_ side by side.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> slots_;
    std::vector<IndexedEntry> entries_;
};

}  // namespace quorvane::build::cli::binarysize::dwarf
