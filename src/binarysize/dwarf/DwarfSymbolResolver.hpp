#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "binarysize/StringArena.hpp"
#include "binarysize/dwarf/DwarfDebuggingInformationEntry.hpp"
#include "binarysize/dwarf/DwarfSymbolInformation.hpp"
#include "binarysize/dwarf/EDwarfTagType.hpp"

namespace quorvane::binarysize::dwarf {

class DwarfSymbolCollector;

/**
 * The functions and variables of a program's debug information by start address.
 * Made once from a whole dump (streamed through a DwarfSymbolCollector, or from entry
 * trees), read-only afterwards.
 */
class DwarfSymbolResolver {
public:
    /** Walks the trees in pre-order and collects their symbols. */
    static DwarfSymbolResolver createAndExtractSymbols(const std::vector<DwarfDebuggingInformationEntry>& entries);

    /** The symbol that starts exactly at the address, or nothing. */
    std::optional<DwarfSymbolInformation> resolve(std::uint64_t address) const;

    std::size_t symbolCount() const { return symbols_.size(); }

private:
    friend class DwarfSymbolCollector;

    struct StoredSymbol {
        std::uint64_t address;
        std::uint64_t offset;
        StringArena::StoredText name;
        StringArena::StoredText file;
        std::uint64_t line;
        EDwarfTagType type;
    };

    DwarfSymbolResolver(std::unique_ptr<StringArena> texts, std::vector<StoredSymbol> symbols)
        : texts_(std::move(texts)), symbols_(std::move(symbols)) {}

    std::unique_ptr<StringArena> texts_;  // the names and files the symbols refer to
    std::vector<StoredSymbol> symbols_;   // sorted by address, one per address
};

}  // namespace quorvane::binarysize::dwarf
