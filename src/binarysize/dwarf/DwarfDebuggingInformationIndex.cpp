#include "binarysize/dwarf/DwarfDebuggingInformationIndex.hpp"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::binarysize::dwarf {

namespace {

// Beyond this many runs of growing offsets, one hash table answers faster than a walk per run.
constexpr std::size_t MAX_WALKED_RUNS = 8;

}  // namespace

std::uint32_t DwarfDebuggingInformationIndex::add(std::uint64_t offset) {
    if (offsets_.size() >= NONE) {
        throw quorvane::foundation::errors::IllegalStateException("Too many DWARF entries to index");
    }
    if (offsets_.empty() || offset <= offsets_.back()) {
        runStarts_.push_back(offsets_.size());
    }
    offsets_.push_back(offset);
    contents_.push_back(NONE);
    return static_cast<std::uint32_t>(offsets_.size() - 1);
}

void DwarfDebuggingInformationIndex::set(std::uint32_t position, const IndexedEntry& entry) {
    contents_[position] = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(entry);
}

const DwarfDebuggingInformationIndex::IndexedEntry* DwarfDebuggingInformationIndex::entryAt(
    std::uint32_t position) const {
    if (position == NONE || contents_[position] == NONE) {
        return nullptr;
    }
    return &entries_[contents_[position]];
}

std::vector<std::uint32_t> DwarfDebuggingInformationIndex::find(const std::vector<std::uint64_t>& offsets) const {
    std::vector<std::uint32_t> positions(offsets.size(), NONE);
    if (runStarts_.size() > MAX_WALKED_RUNS) {
        std::unordered_map<std::uint64_t, std::uint32_t> latest;
        latest.reserve(offsets_.size());
        for (std::size_t position = 0; position < offsets_.size(); ++position) {
            latest[offsets_[position]] = static_cast<std::uint32_t>(position);
        }
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            auto found = latest.find(offsets[i]);
            if (found != latest.end()) {
                positions[i] = found->second;
            }
        }
        return positions;
    }
    std::vector<std::size_t> order(offsets.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&offsets](std::size_t left, std::size_t right) {
        return offsets[left] < offsets[right];
    });
    // Offsets grow strictly within a run; the latest run that holds an offset wins.
    for (std::size_t run = runStarts_.size(); run-- > 0;) {
        std::size_t position = runStarts_[run];
        std::size_t end = run + 1 < runStarts_.size() ? runStarts_[run + 1] : offsets_.size();
        for (std::size_t wanted : order) {
            if (positions[wanted] != NONE) {
                continue;
            }
            while (position < end && offsets_[position] < offsets[wanted]) {
                ++position;
            }
            if (position == end) {
                break;
            }
            if (offsets_[position] == offsets[wanted]) {
                positions[wanted] = static_cast<std::uint32_t>(position);
            }
        }
    }
    return positions;
}

}  // namespace quorvane::binarysize::dwarf
