#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "build/cli/binarysize/StringArena.hpp"
#include "build/cli/binarysize/dwarf/DwarfDebuggingInformationIndex.hpp"
#include "build/cli/binarysize/dwarf/DwarfEntryHandler.hpp"
#include "build/cli/binarysize/dwarf/DwarfSymbolResolver.hpp"

namespace quorvane::build::cli::binarysize::dwarf {

/**
 * Collects the symbols of a dump while it streams by, keeping only what the resolver
 * needs: the declarations that references may lead to and one candidate per function
 * or variable with a fixed address. References are followed once the whole dump is
 * read, so they may point forward, and into other units.
 *
 * Which entries give a symbol, and from which entry name, file and line come:
 * - a subprogram or inlined subroutine with DW_AT_low_pc: with DW_AT_abstract_origin,
 *   from the origin (or from what the origin's DW_AT_specification names); else with
 *   DW_AT_specification, from the entry it names; else from the entry itself when it
 *   has a declaration file and line;
 * - a variable whose location is a DW_OP_addr address (or that has a declaration file
 *   but no declaration line): from the entry its DW_AT_specification names, or itself.
 * Artificial entries give no symbol and are never followed. A symbol whose address,
 * reference, name, file or line cannot be read or found is left out: the map's own
 * names stand in for it. Of several symbols at one address the last in pre-order is
 * kept, except that an inlined subroutine never displaces a function or variable.
 */
class DwarfSymbolCollector : public DwarfEntryHandler {
public:
    DwarfSymbolCollector();

    void startEntry(const DwarfEntryView& entry) override;
    void endEntry(const DwarfEntryView& entry) override;

    /** The resolver of everything collected; the collector is spent afterwards. */
    DwarfSymbolResolver finish();

private:
    enum class ESource : std::uint8_t { SELF, ORIGIN, SPECIFICATION };

    struct OpenEntry {
        std::uint64_t sequence;
        std::uint64_t offset;
        std::uint64_t largestOffset;  // of this entry and all entries around it
    };

    struct Declaration {
        std::string_view name;
        std::string_view file;
        std::uint64_t line = 0;
    };

    struct Candidate {
        std::uint64_t sequence;
        std::uint64_t address;
        std::uint64_t offset;  // of the entry that supplies the declaration (the referenced one until resolved)
        ESource source;
        EDwarfTagType type;
        bool inlined;
        Declaration declaration;
    };

    std::optional<Declaration> readDeclaration(const DwarfEntryView& entry);
    std::optional<std::string_view> readFile(const DwarfEntryView& entry);
    void index(const DwarfEntryView& entry, const OpenEntry& open, bool ancestorMayShareOffset,
               const std::optional<Declaration>& declaration);
    void collectFunction(const DwarfEntryView& entry, const OpenEntry& open, EDwarfTagType tag,
                         const std::optional<Declaration>& declaration);
    void collectVariable(const DwarfEntryView& entry, const OpenEntry& open,
                         const std::optional<Declaration>& declaration);
    bool resolveReference(Candidate& candidate) const;

    bool mayBeIndexed(std::uint64_t offset) const;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    std::unique_ptr<StringArena> texts_;
    std::unordered_map<std::string, std::optional<std::string_view>, TextHash, std::equal_to<>>
        files_;  // printed value -> file
    DwarfDebuggingInformationIndex index_;
    std::vector<OpenEntry> open_;
    std::vector<Candidate> candidates_;
    std::uint64_t nextSequence_ = 0;
    std::optional<std::uint64_t> largestIndexedOffset_;
};

}  // namespace quorvane::build::cli::binarysize::dwarf
