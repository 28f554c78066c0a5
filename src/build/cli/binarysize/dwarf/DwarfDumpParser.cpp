#include "build/cli/binarysize/dwarf/DwarfDumpParser.hpp"

#include <string>

#include "lib/commons/error/Exceptions.hpp"

namespace quorvane::build::cli::binarysize::dwarf {

namespace {

using halvenot::lib::commons::error::IOException;

/** Builds the entry trees from the streamed entries. */
class TreeBuilder : public DwarfEntryHandler {
public:
    void startEntry(const DwarfEntryView&) override { children_.emplace_back(); }

    void endEntry(const DwarfEntryView& entry) override {
        DwarfDebuggingInformationEntry::Attributes attributes;
        entry.forEachAttribute([&attributes](std::string_view name, std::string_view value) {
            attributes.emplace_back(std::string(name), std::string(value));
        });
        // The texts are copied, because the parser reuses the viewed entry for later ones. All
        // children have ended by now, so the top list is complete.
        DwarfDebuggingInformationEntry built(std::string(entry.offset()), std::string(entry.tagName()),
                                             std::move(attributes), std::move(children_.back()));
        // Popped before the target is chosen, so that the top is now the parent's list. For A with
        // child B, the end of B puts it into A's list, and the end of A finds no list left and
        // goes to the top level.
        children_.pop_back();
        (children_.empty() ? topLevel_ : children_.back()).push_back(std::move(built));
    }

    std::vector<DwarfDebuggingInformationEntry> takeTopLevel() { return std::move(topLevel_); }

private:
    std::vector<std::vector<DwarfDebuggingInformationEntry>> children_;  // of each open entry
    std::vector<DwarfDebuggingInformationEntry> topLevel_;
};

std::size_t columnOf(const LineMatch& match) {
    return *match.start("indentation");
}

}  // namespace

const LinePattern DwarfDumpParser::SECTION_INTRO_LINE(R"((?P<name>\.\w+) contents:)");
const LinePattern DwarfDumpParser::DWARF_TAG_LINE(
    R"((?P<offset>0x[0-9a-f]+):\s*(?P<indentation>(?P<name>DW_TAG_\w+)).*)");
const LinePattern DwarfDumpParser::ANY_DWARF_ENTRY_LINE(R"((0x[0-9a-f]+):.*)");
const LinePattern DwarfDumpParser::DWARF_ATTRIBUTE_LINE(
    R"(\s*(?P<indentation>(?P<name>DW_AT_\w+))\s+(?P<value>\S.*))");
const LinePattern DwarfDumpParser::DWARF_ATTRIBUTE_CONTINUATION_LINE(R"(\s+(?P<indentation>(?P<value>\S.*)))");
const LinePattern DwarfDumpParser::NULL_LINE(R"((0x[0-9a-f]+):\s*(?P<indentation>NULL))");

DwarfDumpParser::DwarfDumpParser(CharacterSource& source) : BinaryInfoParserBase(source) {}

std::vector<DwarfDebuggingInformationEntry> DwarfDumpParser::parse() {
    TreeBuilder builder;
    parse(builder);
    return builder.takeTopLevel();
}

void DwarfDumpParser::parse(DwarfEntryHandler& handler) {
    handler_ = &handler;
    while (!isEof()) {
        if (auto heading = accept(SECTION_INTRO_LINE)) {
            parseSection(std::string(heading->text("name")));
        } else {
            advance();
        }
    }
    if (depth_ != 0) {
        throw IOException("Indentation mismatch");
    }
}

void DwarfDumpParser::parseSection(std::string_view name) {
    if (name == ".debug_info") {
        parseDebugInfoSection();
        return;
    }
    // The next heading is only peeked at, so that the loop in parse can still accept it.
    while (!isEof() && !peek(SECTION_INTRO_LINE)) {
        advance();
    }
}

void DwarfDumpParser::parseDebugInfoSection() {
    while (!isEof()) {
        if (nextLine().empty()) {
            advance();
        } else if (auto tagLine = accept(DWARF_TAG_LINE)) {
            parseDwarfTag(*tagLine);
        } else if (!accept(ANY_DWARF_ENTRY_LINE)) {
            return;
        }
    }
}

void DwarfDumpParser::openEntry(const LineMatch& tagLine) {
    if (depth_ == openEntries_.size()) {
        openEntries_.emplace_back();
    }
    OpenEntry& open = openEntries_[depth_++];
    open.column = columnOf(tagLine);
    open.hasChildren = false;
    open.childListClosed = false;
    open.entry.reset(tagLine.text("offset"), tagLine.text("name"));
    handler_->startEntry(open.entry);
}

void DwarfDumpParser::parseDwarfTag(const LineMatch& tagLine) {
    // The entries between this tag line and its end nest on openEntries_, not on the call stack.
    std::size_t outerDepth = depth_;
    openEntry(tagLine);
    while (depth_ > outerDepth) {
        OpenEntry& open = openEntries_[depth_ - 1];
        std::size_t column = open.column;
        if (!isEof() && nextLine().empty()) {
            advance();
            continue;
        }
        if (nextLineStartsAttribute()) {
            if (auto attributeLine = accept(DWARF_ATTRIBUTE_LINE)) {
                if (columnOf(*attributeLine) <= column) {
                    failIndentation();
                }
                parseAttribute(open, *attributeLine);
                continue;
            }
        }
        if (auto child = accept(DWARF_TAG_LINE,
                                [column](const LineMatch& match) { return columnOf(match) > column; })) {
            open.hasChildren = true;
            openEntry(*child);
            continue;
        }
        if (auto nullLine = accept(NULL_LINE)) {
            std::size_t nullColumn = columnOf(*nullLine);
            if (nullColumn > column && !open.hasChildren && !open.childListClosed) {
                // The entry announced children but has none: this NULL ends its empty child list.
                open.childListClosed = true;
                continue;
            }
            if (nullColumn != column) {
                failIndentation();
            }
        }
        handler_->endEntry(open.entry);
        --depth_;
    }
}

bool DwarfDumpParser::nextLineStartsAttribute() const {
    // Every attribute line holds "DW_AT_" after its leading blanks: a cheap test before the pattern.
    const std::string& line = nextLine();
    std::size_t first = line.find_first_not_of(" \t\n\f\r");
    return first != std::string::npos && line.compare(first, 6, "DW_AT_") == 0;
}

void DwarfDumpParser::parseAttribute(OpenEntry& open, const LineMatch& attributeLine) {
    std::size_t column = columnOf(attributeLine);
    std::string name(attributeLine.text("name"));
    open.entry.addAttribute(name, attributeLine.text("value"));
    while (!isEof()) {
        const std::string& line = nextLine();
        std::size_t first = 0;
        while (first < line.size() && static_cast<unsigned char>(line[first]) <= 32) {
            ++first;
        }
        if (line.compare(first, 3, "DW_") == 0) {
            return;  // the next attribute, or a line the entry deals with
        }
        auto continuation = accept(DWARF_ATTRIBUTE_CONTINUATION_LINE);
        if (!continuation) {
            return;
        }
        if (columnOf(*continuation) <= column) {
            failIndentation();
        }
        open.entry.continueAttribute(name, continuation->text("value"));
    }
}

void DwarfDumpParser::failIndentation() const {
    throw IOException("Indentation mismatch in line " + std::to_string(getCurrentLine()));
}

}  // namespace quorvane::build::cli::binarysize::dwarf
