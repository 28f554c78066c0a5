#include "build/cli/binarysize/dwarf/DwarfDebuggingInformationIndex.hpp"

#include "lib/commons/error/Exceptions.hpp"

namespace quorvane::build::cli::binarysize::dwarf {

namespace {

std::uint64_t mix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return key;
}

}  // namespace

std::size_t DwarfDebuggingInformationIndex::slotOf(std::uint64_t offset) const {
    std::size_t mask = keys_.size() - 1;
    std::size_t slot = mix(offset) & mask;
    while (slots_[slot] != EMPTY_SLOT && keys_[slot] != offset) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void DwarfDebuggingInformationIndex::grow() {
    std::vector<std::uint64_t> oldKeys = std::move(keys_);
    std::vector<std::uint32_t> oldSlots = std::move(slots_);
    std::size_t capacity = oldKeys.empty() ? 1024 : oldKeys.size() * 2;
    keys_.assign(capacity, 0);
    slots_.assign(capacity, EMPTY_SLOT);
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldSlots[i] != EMPTY_SLOT) {
            std::size_t slot = slotOf(oldKeys[i]);
            keys_[slot] = oldKeys[i];
            slots_[slot] = oldSlots[i];
        }
    }
}

void DwarfDebuggingInformationIndex::put(std::uint64_t offset, const IndexedEntry& entry) {
    if ((entries_.size() + 1) * 2 > keys_.size()) {
        grow();
    }
    std::size_t slot = slotOf(offset);
    if (slots_[slot] != EMPTY_SLOT) {
        IndexedEntry& stored = entries_[slots_[slot]];
        if (stored.sequence < entry.sequence) {
            stored = entry;
        }
        return;
    }
    if (entries_.size() >= EMPTY_SLOT) {
        throw halvenot::lib::commons::error::IllegalStateException("Too many DWARF entries to index");
    }
    keys_[slot] = offset;
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(entry);
}

const DwarfDebuggingInformationIndex::IndexedEntry* DwarfDebuggingInformationIndex::get(
    std::uint64_t offset) const {
    if (keys_.empty()) {
        return nullptr;
    }
    std::size_t slot = slotOf(offset);
    return slots_[slot] == EMPTY_SLOT ? nullptr : &entries_[slots_[slot]];
}

}  // namespace quorvane::build::cli::binarysize::dwarf
