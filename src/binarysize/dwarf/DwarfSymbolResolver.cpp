#include "binarysize/dwarf/DwarfSymbolResolver.hpp"

#include <algorithm>

#include "binarysize/dwarf/DwarfSymbolCollector.hpp"

namespace quorvane::binarysize::dwarf {

DwarfSymbolResolver DwarfSymbolResolver::createAndExtractSymbols(
    const std::vector<DwarfDebuggingInformationEntry>& entries) {
    DwarfSymbolCollector collector;
    // Depth-first with an explicit stack: the entry and the next of its children to visit.
    std::vector<std::pair<const DwarfDebuggingInformationEntry*, std::size_t>> path;
    for (const auto& topLevel : entries) {
        collector.startEntry(topLevel);
        path.emplace_back(&topLevel, 0);
        while (!path.empty()) {
            auto& [entry, next] = path.back();
            if (next < entry->children().size()) {
                const auto& child = entry->children()[next++];
                collector.startEntry(child);
                path.emplace_back(&child, 0);
            } else {
                collector.endEntry(*entry);
                path.pop_back();
            }
        }
    }
    return collector.finish();
}

std::optional<DwarfSymbolInformation> DwarfSymbolResolver::resolve(std::uint64_t address) const {
    auto found = std::lower_bound(symbols_.begin(), symbols_.end(), address,
                                  [](const StoredSymbol& symbol, std::uint64_t value) { return symbol.address < value; });
    if (found == symbols_.end() || found->address != address) {
        return std::nullopt;
    }
    return DwarfSymbolInformation(found->offset, found->address, std::string(found->name.view()), found->type,
                                  std::string(found->file.view()), found->line);
}

}  // namespace quorvane::binarysize::dwarf
