#include "binarysize/dwarf/DwarfDumpParser.hpp"

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::binarysize::dwarf {

namespace {

using quorvane::foundation::errors::IOException;

/** Builds the entry trees from the streamed entries. */
class TreeBuilder : public DwarfEntryHandler {
public:
    void startEntry(const DwarfEntryView&) override { children_.emplace_back(); }

    void endEntry(const DwarfEntryView& entry) override {
        DwarfDebuggingInformationEntry::Attributes attributes;
        entry.forEachAttribute([&attributes](std::string_view name, std::string_view value) {
            attributes.emplace_back(std::string(name), std::string(value));
        });
        DwarfDebuggingInformationEntry built(std::string(entry.offset()), std::string(entry.tagName()),
                                             std::move(attributes), std::move(children_.back()));
        children_.pop_back();
        (children_.empty() ? topLevel_ : children_.back()).push_back(std::move(built));
    }

    std::vector<DwarfDebuggingInformationEntry> takeTopLevel() { return std::move(topLevel_); }

private:
    std::vector<std::vector<DwarfDebuggingInformationEntry>> children_;  // of each open entry
    std::vector<DwarfDebuggingInformationEntry> topLevel_;
};

}  // namespace

const LinePattern DwarfDumpParser::SECTION_INTRO_LINE(R"((?P<name>\.\w+) contents:)", LINE_CLASSES);
const LinePattern DwarfDumpParser::DWARF_TAG_LINE(
    R"((?P<offset>0x[0-9a-f]+):\s*(?P<indentation>(?P<name>DW_TAG_\w+)).*)", LINE_CLASSES);
const LinePattern DwarfDumpParser::ANY_DWARF_ENTRY_LINE(R"((0x[0-9a-f]+):.*)", LINE_CLASSES);
const LinePattern DwarfDumpParser::DWARF_ATTRIBUTE_LINE(
    R"(\s*(?P<indentation>(?P<name>DW_AT_\w+))\s+(?P<value>\S.*))", LINE_CLASSES);
const LinePattern DwarfDumpParser::DWARF_ATTRIBUTE_CONTINUATION_LINE(R"(\s+(?P<indentation>(?P<value>\S.*)))", LINE_CLASSES);
const LinePattern DwarfDumpParser::NULL_LINE(R"((0x[0-9a-f]+):\s*(?P<indentation>NULL))", LINE_CLASSES);

namespace {

const std::size_t SECTION_NAME = DwarfDumpParser::SECTION_INTRO_LINE.groupIndex("name");
const std::size_t TAG_OFFSET = DwarfDumpParser::DWARF_TAG_LINE.groupIndex("offset");
const std::size_t TAG_NAME = DwarfDumpParser::DWARF_TAG_LINE.groupIndex("name");
const std::size_t ATTRIBUTE_NAME = DwarfDumpParser::DWARF_ATTRIBUTE_LINE.groupIndex("name");
const std::size_t ATTRIBUTE_VALUE = DwarfDumpParser::DWARF_ATTRIBUTE_LINE.groupIndex("value");
const std::size_t CONTINUATION_VALUE = DwarfDumpParser::DWARF_ATTRIBUTE_CONTINUATION_LINE.groupIndex("value");
constexpr std::size_t NOT_KEPT = static_cast<std::size_t>(-1);

// Where the group "indentation" starts is the column of a line of each shape.
const std::size_t TAG_COLUMN = DwarfDumpParser::DWARF_TAG_LINE.groupIndex("indentation");
const std::size_t ATTRIBUTE_COLUMN = DwarfDumpParser::DWARF_ATTRIBUTE_LINE.groupIndex("indentation");
const std::size_t CONTINUATION_COLUMN = DwarfDumpParser::DWARF_ATTRIBUTE_CONTINUATION_LINE.groupIndex("indentation");
const std::size_t NULL_COLUMN = DwarfDumpParser::NULL_LINE.groupIndex("indentation");

// Cheap tests of what a line needs to match a pattern, so that most lines meet the one
// pattern they fit and no other. They only ever rule a pattern out.
bool mayBeTagOrNullLine(std::string_view line) {
    return line.size() > 3 && line[0] == '0' && line[1] == 'x';
}

bool mayBeTagLine(std::string_view line) {
    return line.find("DW_TAG_") != std::string_view::npos;
}

bool mayBeNullLine(std::string_view line) {
    return line.ends_with("NULL");
}

bool mayBeContinuationLine(std::string_view line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '\t' || line[0] == '\f' || line[0] == '\r');
}

}  // namespace

DwarfDumpParser::DwarfDumpParser(quorvane::foundation::io::InputStream& input, std::string inputName)
    : BinaryInfoParserBase(input, std::move(inputName)) {}

std::vector<DwarfDebuggingInformationEntry> DwarfDumpParser::parse() {
    TreeBuilder builder;
    parse(builder);
    return builder.takeTopLevel();
}

void DwarfDumpParser::parse(DwarfEntryHandler& handler) {
    handler_ = &handler;
    while (!isEof()) {
        if (auto heading = accept(SECTION_INTRO_LINE)) {
            parseSection(std::string(heading->text(SECTION_NAME)));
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
    while (!isEof() && !peek(SECTION_INTRO_LINE)) {
        advance();
    }
}

void DwarfDumpParser::parseDebugInfoSection() {
    while (!isEof()) {
        if (nextLine().empty()) {
            advance();
        } else if (!mayBeTagOrNullLine(nextLine())) {
            return;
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
    open.column = *tagLine.start(TAG_COLUMN);
    open.hasChildren = false;
    open.childListClosed = false;
    open.entry.reset(tagLine.text(TAG_OFFSET), tagLine.text(TAG_NAME));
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
            if (auto attributeLine = accept(attributeLines_)) {
                if (*attributeLine->start(ATTRIBUTE_COLUMN) <= column) {
                    failIndentation();
                }
                parseAttribute(open, *attributeLine);
                continue;
            }
        }
        if (!mayBeTagOrNullLine(nextLine())) {
            // neither a child nor a NULL line: the entry ends here
        } else if (auto child = !mayBeTagLine(nextLine())
                                    ? nullptr
                                    : accept(DWARF_TAG_LINE,
                                             [column](const LineMatch& match) { return *match.start(TAG_COLUMN) > column; })) {
            open.hasChildren = true;
            openEntry(*child);
            continue;
        } else if (auto nullLine = mayBeNullLine(nextLine()) ? accept(NULL_LINE) : nullptr) {
            std::size_t nullColumn = *nullLine->start(NULL_COLUMN);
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
    // Every attribute line holds "DW_AT_": a cheap test before the pattern.
    const std::string& line = nextLine();
    return line.find("DW_AT_") != std::string::npos;
}

void DwarfDumpParser::parseAttribute(OpenEntry& open, const LineMatch& attributeLine) {
    std::size_t column = *attributeLine.start(ATTRIBUTE_COLUMN);
    std::string_view name = attributeLine.text(ATTRIBUTE_NAME);
    // An attribute that the handler has no use for is read (and checked) all the same, but not kept.
    std::size_t attribute = handler_->keepsAttribute(name)
                                ? open.entry.addAttribute(name, attributeLine.text(ATTRIBUTE_VALUE))
                                : NOT_KEPT;
    while (!isEof()) {
        const std::string& line = nextLine();
        std::size_t first = 0;
        for (std::uint64_t word; first + 8 <= line.size(); first += 8) {  // runs of spaces, eight at a time
            std::memcpy(&word, line.data() + first, sizeof(word));
            if (word != 0x2020202020202020ULL) {
                break;
            }
        }
        while (first < line.size() && static_cast<unsigned char>(line[first]) <= 32) {
            ++first;
        }
        if (line.size() - first >= 3 && line[first] == 'D' && line[first + 1] == 'W' && line[first + 2] == '_') {
            return;  // the next attribute, or a line the entry deals with
        }
        const LineMatch* continuation =
            mayBeContinuationLine(line) ? accept(DWARF_ATTRIBUTE_CONTINUATION_LINE) : nullptr;
        if (continuation == nullptr) {
            return;
        }
        if (*continuation->start(CONTINUATION_COLUMN) <= column) {
            failIndentation();
        }
        if (attribute != NOT_KEPT) {
            open.entry.continueAttribute(attribute, continuation->text(CONTINUATION_VALUE));
        }
    }
}

void DwarfDumpParser::failIndentation() const {
    throw IOException("Indentation mismatch in line " + std::to_string(getCurrentLine()));
}

}  // namespace quorvane::binarysize::dwarf
