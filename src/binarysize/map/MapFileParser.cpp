#include "binarysize/map/MapFileParser.hpp"

#include <limits>

#include "binarysize/NumberUtils.hpp"
#include "binarysize/map/EMapFileEntryType.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace quorvane::binarysize::map {

namespace {

using quorvane::foundation::errors::IllegalStateException;

constexpr std::uint64_t MAX_FILE_ID = std::numeric_limits<std::int32_t>::max();

std::optional<EMapFileEntryType> entryTypeOf(std::string_view name) {
    if (name == "Path") {
        return EMapFileEntryType::PATH;
    }
    if (name == "Arch") {
        return EMapFileEntryType::ARCH;
    }
    if (name == "Object files") {
        return EMapFileEntryType::OBJECT_FILE;
    }
    if (name == "Sections") {
        return EMapFileEntryType::SECTION;
    }
    if (name == "Symbols") {
        return EMapFileEntryType::SYMBOL;
    }
    if (name == "Dead Stripped Symbols") {
        return EMapFileEntryType::DEAD_STRIPPED_SYMBOL;
    }
    return std::nullopt;
}

std::int32_t fileIdOf(const LineMatch& match) {
    return static_cast<std::int32_t>(NumberUtils::parseDecimal(match.text("id"), MAX_FILE_ID));
}

}  // namespace

const LinePattern MapFileParser::ENTRY_START_PATTERN(R"(#\s(?P<entryname>[^:]+):\s*(?P<entryvalue>.*))", LINE_CLASSES);
const LinePattern MapFileParser::OBJECT_FILE_ENTRY_PATTERN(R"(\[\s*(?P<id>\d+)\]\s(?P<filename>.*))", LINE_CLASSES);
const LinePattern MapFileParser::SECTION_HEADER_PATTERN(R"(#\sAddress\s+Size\s+Segment\sSection)", LINE_CLASSES);
const LinePattern MapFileParser::SECTION_ENTRY_PATTERN(
    R"((?P<address>0x[0-9A-F]+)\s+(?P<size>0x[0-9A-F]+)\s+(?P<segment>[^\s]+)\s+(?P<section>.*))", LINE_CLASSES);
const LinePattern MapFileParser::SYMBOL_HEADER_PATTERN(R"(#\sAddress\s+Size\s+File\s+Name)", LINE_CLASSES);
const LinePattern MapFileParser::SYMBOL_ENTRY_PATTERN(
    R"((?P<address>0x[0-9A-F]+)\s+(?P<size>0x[0-9A-F]+)\s+\[\s*(?P<id>\d+)\]\s(?P<name>.*))", LINE_CLASSES);
const LinePattern MapFileParser::DEAD_STRIPPED_SYMBOL_HEADER_PATTERN(R"(#\s+Size\s+File\s+Name)", LINE_CLASSES);
const LinePattern MapFileParser::DEAD_STRIPPED_SYMBOL_ENTRY_PATTERN(
    R"((?P<dead>[^\s]+)\s+(?P<size>0x[0-9A-F]+)\s+\[\s*(?P<id>\d+)\]\s(?P<name>.*))", LINE_CLASSES);

MapFileParser::MapFileParser(quorvane::foundation::io::InputStream& input, std::string inputName)
    : BinaryInfoParserBase(input, std::move(inputName)) {}

MapFileInformation MapFileParser::parse() {
    while (!isEof()) {
        auto entry = accept(ENTRY_START_PATTERN);
        if (!entry) {
            advance();
            continue;
        }
        std::string_view name = entry->text("entryname");
        auto type = entryTypeOf(name);
        if (!type) {
            throw IllegalStateException("Unexpected entry type: " + std::string(name));
        }
        switch (*type) {
            case EMapFileEntryType::PATH:
                binaryFile_ = std::string(entry->text("entryvalue"));
                break;
            case EMapFileEntryType::ARCH:
                architecture_ = std::string(entry->text("entryvalue"));
                break;
            case EMapFileEntryType::OBJECT_FILE:
                parseObjectFiles();
                break;
            case EMapFileEntryType::SECTION:
                parseSections();
                break;
            case EMapFileEntryType::SYMBOL:
                parseSymbols();
                break;
            case EMapFileEntryType::DEAD_STRIPPED_SYMBOL:
                parseDeadStrippedSymbols();
                break;
        }
    }
    if (!listSeen_) {
        throw IllegalStateException(
            "No linker map of the ld64 layout: none of the lists \"# Object files:\", \"# Sections:\", "
            "\"# Symbols:\" or \"# Dead Stripped Symbols:\" appears in " +
            inputName());
    }
    return MapFileInformation(std::move(binaryFile_), std::move(architecture_), std::move(objectFileEntries_),
                              std::move(sectionEntries_), std::move(symbolEntries_));
}

void MapFileParser::parseObjectFiles() {
    listSeen_ = true;
    while (auto line = accept(OBJECT_FILE_ENTRY_PATTERN)) {
        std::int32_t id = fileIdOf(*line);
        objectFileEntries_.insert_or_assign(id, MapObjectFile(id, std::string(line->text("filename"))));
    }
}

void MapFileParser::parseSections() {
    listSeen_ = true;
    while (true) {
        if (auto line = accept(SECTION_ENTRY_PATTERN)) {
            auto section = std::make_shared<const MapSectionEntry>(
                NumberUtils::parseHexadecimal(line->text("address")), NumberUtils::parseHexadecimal(line->text("size")),
                std::string(line->text("segment")), std::string(line->text("section")));
            sectionEntries_.push_back(section);
            sectionLookup_.add(section);
        } else if (!accept(SECTION_HEADER_PATTERN)) {
            return;
        }
    }
}

void MapFileParser::parseSymbols() {
    listSeen_ = true;
    while (true) {
        if (auto line = accept(SYMBOL_ENTRY_PATTERN)) {
            std::uint64_t size = NumberUtils::parseHexadecimal(line->text("size"));
            if (size == 0) {
                continue;
            }
            std::uint64_t address = NumberUtils::parseHexadecimal(line->text("address"));
            std::int32_t fileId = fileIdOf(*line);
            auto section = getSection(address);
            if (!section) {
                continue;
            }
            addSymbol(MapSymbolEntry(address, size, fileId, std::string(line->text("name")), std::move(section)));
        } else if (!accept(SYMBOL_HEADER_PATTERN)) {
            return;
        }
    }
}

void MapFileParser::parseDeadStrippedSymbols() {
    listSeen_ = true;
    while (true) {
        if (auto line = accept(DEAD_STRIPPED_SYMBOL_ENTRY_PATTERN)) {
            std::uint64_t size = NumberUtils::parseHexadecimal(line->text("size"));
            std::int32_t fileId = fileIdOf(*line);
            addSymbol(MapSymbolEntry(MapSymbolEntry::DEAD_STRIPPED_ADDRESS, size, fileId,
                                     std::string(line->text("name")), nullptr));
        } else if (!accept(DEAD_STRIPPED_SYMBOL_HEADER_PATTERN)) {
            return;
        }
    }
}

void MapFileParser::addSymbol(MapSymbolEntry symbol) {
    // A symbol of an object file that the map does not list is kept; it has no object path.
    auto objectFile = objectFileEntries_.find(symbol.fileId());
    if (objectFile != objectFileEntries_.end()) {
        objectFile->second.addSymbol(symbolEntries_.size());
    }
    symbolEntries_.push_back(std::move(symbol));
}

std::shared_ptr<const MapSectionEntry> MapFileParser::getSection(std::uint64_t address) const {
    return sectionLookup_.find(address);
}

}  // namespace quorvane::binarysize::map
