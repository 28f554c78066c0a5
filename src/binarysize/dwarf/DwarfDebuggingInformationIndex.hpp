#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "binarysize/StringArena.hpp"

namespace quorvane::binarysize::dwarf {

/**
 * The entries of a dump by numeric offset, for following references. Every entry is
 * registered in pre-order; when several carry one offset, the one later in pre-order is
 * the one found. Of an entry only what a reference can use is kept, as the printed
 * attribute texts (read when a reference leads there): its name, declaring file and
 * line, and its own DW_AT_specification. Entries without any of these, and artificial
 * ones, are registered without content, so that they still hide an earlier namesake.
 */
class DwarfDebuggingInformationIndex {
public:
    using StoredText = StringArena::StoredText;
    static constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

    /** What the index keeps of an entry that a reference may use. */
    struct IndexedEntry {
        bool functionTag = false;  // a subprogram or an inlined subroutine
        StoredText name;           // the printed values; none when the entry lacks the attribute
        StoredText file;
        StoredText line;
        StoredText specification;
    };

    /** Registers the next entry in pre-order; answers its position. */
    std::uint32_t add(std::uint64_t offset);

    /** Gives the entry at the position its content. */
    void set(std::uint32_t position, const IndexedEntry& entry);

    /**
     * For each offset, the position of the last entry in pre-order that carries it, or
     * NONE. Answers all at once: the offsets are sorted and walked along with the index.
     */
    std::vector<std::uint32_t> find(const std::vector<std::uint64_t>& offsets) const;

    /** The content of the entry at the position; null when it has none. */
    const IndexedEntry* entryAt(std::uint32_t position) const;

private:
    // Deques grow without copying what they hold, so the index never needs twice its size.
    std::deque<std::uint64_t> offsets_;   // by position
    std::deque<std::uint32_t> contents_;  // by position: index into entries_, or NONE
    std::deque<IndexedEntry> entries_;
    std::vector<std::size_t> runStarts_;  // positions where the offsets start to grow anew
};

}  // namespace quorvane::binarysize::dwarf
