#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binarysize/NonCodeMetricsEntry.hpp"
#include "binarysize/dwarf/DwarfSymbolResolver.hpp"
#include "binarysize/map/MapFileInformation.hpp"

namespace quorvane::binarysize {

/** Turns the symbols of a linker map into non-code metric entries, named after their DWARF symbols where found. */
class NonCodeMetricsGenerator {
public:
    NonCodeMetricsGenerator() = delete;

    using EntryConsumer = std::function<void(const NonCodeMetricsEntry&)>;

    /**
     * The JSON content of an entry named after a DWARF symbol. Binary size knows no JSON
     * set-up of its own: the command hands in the shared one.
     */
    using ContentWriter = std::function<std::string(const quorvane::binarysize::dwarf::DwarfSymbolInformation&)>;

    /**
     * One entry per map symbol (kept and dead-stripped ones), in map order, handed to the
     * consumer as it is made. Source path, name and content come from the DWARF symbol
     * that starts exactly at the symbol's address; without one, the object file's path
     * (empty for an object file the map does not list) and the map's symbol name stand in
     * and the content is absent. The size is the map's.
     */
    static void generate(const quorvane::binarysize::map::MapFileInformation& mapInformation, const quorvane::binarysize::dwarf::DwarfSymbolResolver& resolver,
                         const std::vector<std::string>& prefixes, std::string_view metricId,
                         const ContentWriter& writeContent, const EntryConsumer& consumer);

    /** The entry of one map symbol, as generate makes it; reads its arguments only, so threads may share them. */
    static NonCodeMetricsEntry createEntry(const quorvane::binarysize::map::MapFileInformation& mapInformation,
                                           const quorvane::binarysize::dwarf::DwarfSymbolResolver& resolver,
                                           const std::vector<std::string>& prefixes, std::string_view metricId,
                                           const ContentWriter& writeContent,
                                           const quorvane::binarysize::map::MapSymbolEntry& symbol);

    /**
     * The architecture ("null" when absent), "/", the section part (segment "/" section, or
     * "<<dead>>" without a section), then directly the source file, "/" and the name. No
     * "/" is put between the section part and the source file.
     */
    static std::string createNonCodeMetricPath(const std::optional<std::string>& architecture,
                                               std::string_view sourceFile, const quorvane::binarysize::map::MapSectionEntry* section,
                                               std::string_view name);

    /** The source file without the first of the prefixes that begins it (at most one is removed). */
    static std::string_view stripPrefixes(std::string_view sourceFile, const std::vector<std::string>& prefixes);

    /**
     * The prefixes of the option text: split at every comma, empty pieces at the end
     * dropped, others kept as they are; no option gives no prefix.
     */
    static std::vector<std::string> splitPrefixes(const std::optional<std::string>& option);
};

}  // namespace quorvane::binarysize
