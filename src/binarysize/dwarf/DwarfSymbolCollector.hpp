#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "binarysize/StringArena.hpp"
#include "binarysize/dwarf/DwarfAttributeUtils.hpp"
#include "binarysize/dwarf/DwarfDebuggingInformationIndex.hpp"
#include "binarysize/dwarf/DwarfEntryHandler.hpp"
#include "binarysize/dwarf/DwarfSymbolResolver.hpp"

namespace quorvane::binarysize::dwarf {

/**
 * Collects the symbols of a dump while it streams by, keeping only what the resolver
 * needs: the entries that references may lead to and one candidate per function or
 * variable with a fixed address. References are followed once the whole dump is read,
 * so they may point forward, and into other units.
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
 * kept, except that an inlined subroutine never displaces a function or variable, and
 * never names the first instruction of a subprogram (by DW_AT_low_pc or the starts of
 * its DW_AT_ranges), even one that gives no symbol of its own.
 */
class DwarfSymbolCollector : public DwarfEntryHandler {
public:
    void startEntry(const DwarfEntryView& entry) override;
    void endEntry(const DwarfEntryView& entry) override;
    /** Only the attributes that decide about symbols and references. */
    bool keepsAttribute(std::string_view name) const override;

    /** The resolver of everything collected; the collector is spent afterwards. */
    DwarfSymbolResolver finish();

private:
    using StoredText = StringArena::StoredText;

    enum class ESource : std::uint8_t { SELF, ORIGIN, SPECIFICATION };

    struct Declaration {
        StoredText name;
        StoredText file;
        std::uint64_t line = 0;
    };

    struct Candidate {
        std::uint64_t address;
        std::uint64_t offset;  // of the entry that supplies the declaration (the referenced one until resolved)
        Declaration declaration;
        std::uint32_t position;  // of the function or variable entry, in pre-order
        ESource source;
        EDwarfTagType type;
        bool inlined;
    };

    /** A printed file value, kept once, and the file read from it (none when unreadable), once asked for. */
    struct FileTexts {
        StoredText printed;
        std::optional<StoredText> read;
    };

    std::optional<Declaration> readDeclaration(const DwarfEntryView& entry);
    FileTexts& fileTexts(std::string_view printed);
    /** Keeps where a subprogram's code starts, whether or not it gives a symbol. */
    void noteFunctionStarts(const DwarfEntryView& entry);
    void collectFunction(const DwarfEntryView& entry, std::uint32_t position, EDwarfTagType tag);
    void collectVariable(const DwarfEntryView& entry, std::uint32_t position);
    /** Names the candidate after the entry its DW_AT_specification names, or after the entry itself. */
    bool nameFromSpecificationOrSelf(const DwarfEntryView& entry, Candidate& candidate);
    void addCandidate(Candidate candidate, const DwarfReadResult<std::uint64_t>& address);
    void resolveReferences();

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    std::unique_ptr<StringArena> texts_ = std::make_unique<StringArena>();
    // Printed file values recur through the whole dump: each distinct one is kept and read once.
    std::unordered_map<std::string, FileTexts, TextHash, std::equal_to<>> files_;
    DwarfDebuggingInformationIndex index_;
    std::vector<std::uint32_t> open_;  // positions of the entries being read
    std::deque<Candidate> candidates_;  // grows without copying
    std::vector<std::uint64_t> functionStarts_;
};

}  // namespace quorvane::binarysize::dwarf
