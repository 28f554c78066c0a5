#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binarysize/BinaryInfoParserBase.hpp"
#include "binarysize/map/MapFileInformation.hpp"
#include "binarysize/map/MapSectionLookup.hpp"

namespace quorvane::binarysize::map {

/**
 * Reads a linker map in the ld64 `-map` layout: comment lines ("# Path:", "# Arch:",
 * "# Object files:", "# Sections:", "# Symbols:", "# Dead Stripped Symbols:") open
 * entries and lists, followed by one line per list item. Lines that fit no rule are
 * skipped at the top level and end a list inside one. A parser reads one input once;
 * it does not close the input.
 */
class MapFileParser : public BinaryInfoParserBase {
public:
    static const LinePattern ENTRY_START_PATTERN;
    static const LinePattern OBJECT_FILE_ENTRY_PATTERN;
    static const LinePattern SECTION_HEADER_PATTERN;
    static const LinePattern SECTION_ENTRY_PATTERN;
    static const LinePattern SYMBOL_HEADER_PATTERN;
    static const LinePattern SYMBOL_ENTRY_PATTERN;
    static const LinePattern DEAD_STRIPPED_SYMBOL_HEADER_PATTERN;
    static const LinePattern DEAD_STRIPPED_SYMBOL_ENTRY_PATTERN;

    MapFileParser(quorvane::foundation::io::InputStream& input, std::string inputName);

    /**
     * Reads the whole input. IllegalStateException for an entry of unknown name and for
     * an input that holds none of the four lists (not a map of this layout, a GNU ld map
     * say); NumberFormatException for a number beyond its width; I/O errors propagate.
     */
    MapFileInformation parse();

    /** The first section, in file order, that holds the address. */
    std::shared_ptr<const MapSectionEntry> getSection(std::uint64_t address) const;

private:
    void parseObjectFiles();
    void parseSections();
    void parseSymbols();
    void parseDeadStrippedSymbols();
    void addSymbol(MapSymbolEntry symbol);

    std::map<std::int32_t, MapObjectFile> objectFileEntries_;
    std::vector<std::shared_ptr<const MapSectionEntry>> sectionEntries_;
    MapSectionLookup sectionLookup_;
    std::deque<MapSymbolEntry> symbolEntries_;
    std::optional<std::string> binaryFile_;
    std::optional<std::string> architecture_;
    bool listSeen_ = false;
};

}  // namespace quorvane::binarysize::map
