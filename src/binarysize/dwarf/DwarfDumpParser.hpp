#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "binarysize/BinaryInfoParserBase.hpp"
#include "binarysize/dwarf/DwarfDebuggingInformationEntry.hpp"
#include "binarysize/dwarf/DwarfEntryHandler.hpp"
#include "binarysize/dwarf/StreamedDwarfEntry.hpp"

namespace quorvane::binarysize::dwarf {

/**
 * Reads the text that the dwarfdump tool prints of a program's debug information, in
 * its plain and its verbose style, and delivers the entries of every `.debug_info`
 * section; all other sections are skipped. Structure is recognised by the shape of
 * each line and by indentation columns only: an entry holds the attribute lines and
 * the tag lines indented right of its tag name, until the first line that is neither.
 * Nesting is tracked with an explicit stack, so no depth of the dump exhausts the call
 * stack. Values are not interpreted here.
 */
class DwarfDumpParser : public BinaryInfoParserBase {
public:
    static const LinePattern SECTION_INTRO_LINE;
    static const LinePattern DWARF_TAG_LINE;
    static const LinePattern ANY_DWARF_ENTRY_LINE;
    static const LinePattern DWARF_ATTRIBUTE_LINE;
    static const LinePattern DWARF_ATTRIBUTE_CONTINUATION_LINE;
    static const LinePattern NULL_LINE;

    DwarfDumpParser(quorvane::foundation::io::InputStream& input, std::string inputName);

    /** Streams every entry to the handler, in dump order. IOException for an indentation mismatch. */
    void parse(DwarfEntryHandler& handler);

    /** The top-level entries of all `.debug_info` sections, as trees. */
    std::vector<DwarfDebuggingInformationEntry> parse();

private:
    struct OpenEntry {
        std::size_t column = 0;
        bool hasChildren = false;
        bool childListClosed = false;
        StreamedDwarfEntry entry;
    };

    void parseSection(std::string_view name);
    void parseDebugInfoSection();
    void parseDwarfTag(const LineMatch& tagLine);
    void openEntry(const LineMatch& tagLine);
    void parseAttribute(OpenEntry& open, const LineMatch& attributeLine);
    bool nextLineStartsAttribute() const;
    [[noreturn]] void failIndentation() const;

    LineMatchCache attributeLines_{DWARF_ATTRIBUTE_LINE};
    DwarfEntryHandler* handler_ = nullptr;
    std::vector<OpenEntry> openEntries_;  // grows with the deepest nesting seen, reused afterwards
    std::size_t depth_ = 0;
};

}  // namespace quorvane::binarysize::dwarf
