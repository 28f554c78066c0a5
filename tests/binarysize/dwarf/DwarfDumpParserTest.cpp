#include "binarysize/dwarf/DwarfDumpParser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"

namespace {

using quorvane::foundation::errors::IOException;
using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::binarysize::dwarf::DwarfDebuggingInformationEntry;
using quorvane::binarysize::dwarf::DwarfDumpParser;

std::vector<DwarfDebuggingInformationEntry> parse(const std::string& dump) {
    ByteArrayInputStream input(dump);
    return DwarfDumpParser(input, "<dump>").parse();
}

/** A tree in short: offset, tag without DW_TAG_, attributes without DW_AT_, children in brackets. */
std::string shape(const std::vector<DwarfDebuggingInformationEntry>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        if (!text.empty()) {
            text += " ";
        }
        text.append(entry.offset()).append(":").append(entry.tagName().substr(7));
        for (const auto& [name, value] : entry.attributes()) {
            text.append(" ").append(name.substr(6)).append("=").append(value);
        }
        if (!entry.children().empty()) {
            text.append(" [").append(shape(entry.children())).append("]");
        }
    }
    return text;
}

std::string failureOf(const std::string& dump) {
    try {
        parse(dump);
    } catch (const IOException& error) {
        return error.getMessage().value_or("");
    }
    return "no error";
}

const std::string HEADING = ".debug_info contents:\n";
const std::string UNIT = "0x00000000: Compile Unit: length = 0x00000050, version = 0x0004\n\n";

TEST(DwarfDumpParserTest, BuildsTheEntryTreesOfEveryDebugInfoSection) {
    struct Case {
        const char* what;
        std::string dump;
        std::string shape;
    };
    const Case cases[] = {
        {"no section", "file format Mach-O\n0x0b: DW_TAG_compile_unit\n", ""},
        {"empty section", HEADING + UNIT, ""},
        {"nesting, NULLs and a continuation",
         "a.out:\tfile format Mach-O 64-bit x86-64\n\n" + HEADING + UNIT +
             "0x0000000b: DW_TAG_compile_unit\n"
             "              DW_AT_name\t(\"a.c\")\n\n"
             "0x0000002a:   DW_TAG_subprogram\n"
             "                DW_AT_name\t(\"main\")\n\n"
             "0x00000043:     DW_TAG_variable\n"
             "                  DW_AT_location\t(0x00000000: \n"
             "                     [0x1, 0x2): DW_OP_reg0 RAX)\n\n"
             "0x00000050:     NULL\n\n"
             "0x00000051:   NULL\n"
             ".debug_line contents:\n0x00000000: DW_TAG_ignored\n",
         "0x0000000b:compile_unit name=(\"a.c\") [0x0000002a:subprogram name=(\"main\") "
         "[0x00000043:variable location=(0x00000000: \n[0x1, 0x2): DW_OP_reg0 RAX)]]"},
        {"two sections, siblings, a tag line left of every open entry",
         HEADING + "0x0b:   DW_TAG_compile_unit\n0x10:     DW_TAG_base_type\n0x12:     DW_TAG_base_type\n" +
             "0x14: DW_TAG_partial_unit\n.debug_str contents:\nx\n" + HEADING + "0x0b: DW_TAG_compile_unit\n",
         "0x0b:compile_unit [0x10:base_type 0x12:base_type] 0x14:partial_unit 0x0b:compile_unit"},
        {"verbose tag and values keep their extras",
         HEADING + "0x0b: DW_TAG_compile_unit [1] *\n        DW_AT_name [DW_FORM_strp]\t( .debug_str[0x01] = \"a.c\")\n",
         "0x0b:compile_unit name=[DW_FORM_strp]\t( .debug_str[0x01] = \"a.c\")"},
        {"an attribute given twice keeps the last",
         HEADING + "0x0b: DW_TAG_x\n        DW_AT_name (1)\n          more\n        DW_AT_name (2)\n", "0x0b:x name=(2)"},
        {"a line starting with DW_OP_ ends the attribute, the entries and the section",
         HEADING + "0x0b: DW_TAG_a\n        DW_AT_location (\n          DW_OP_addr 0x1)\n0x10:   DW_TAG_b\n" + HEADING +
             "0x20: DW_TAG_c\n",
         "0x0b:a location=( 0x20:c"},
        {"a line of blanks ends the section, an empty line does not",
         HEADING + "0x0b: DW_TAG_a\n\n        DW_AT_name (\"a\")\n   \n0x10:   DW_TAG_b\n", "0x0b:a name=(\"a\")"},
        {"headings with blanks or two dots are no headings",
         HEADING + "0x0b: DW_TAG_a\n.debug_info contents: \n0x10: DW_TAG_b\n.debug.x contents:\n" + HEADING +
             "0x20: DW_TAG_c\n",
         "0x0b:a 0x20:c"},
        {"the input ends inside an entry", HEADING + "0x0b: DW_TAG_a\n0x10:   DW_TAG_b\n          DW_AT_name (\"b\")",
         "0x0b:a [0x10:b name=(\"b\")]"},
        {"a childless entry whose NULL ends its empty child list one level deeper",
         HEADING + "0x0b: DW_TAG_compile_unit [1] *\n0x10:   DW_TAG_subprogram [2] *\n"
                   "          DW_AT_name [DW_FORM_string]\t(\"f\")\n\n0x18:     NULL\n\n"
                   "0x19:   DW_TAG_base_type [3]\n\n0x1c:   NULL\n",
         "0x0b:compile_unit [0x10:subprogram name=[DW_FORM_string]\t(\"f\") 0x19:base_type]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(parse(c.dump)), c.shape) << c.what;
    }
}

TEST(DwarfDumpParserTest, ReportsIndentationMismatchesWithTheirLine) {
    struct Case {
        std::string dump;
        const char* message;
    };
    const Case cases[] = {
        {HEADING + "0x0b:   DW_TAG_a\n        DW_AT_name (\"a\")\n", "Indentation mismatch in line 3"},
        {HEADING + "0x0b:   DW_TAG_a\n0x10:     DW_TAG_b\n0x12:   NULL\n", "Indentation mismatch in line 4"},
        {HEADING + "0x0b: DW_TAG_a\n        DW_AT_name (\n        x)\n", "Indentation mismatch in line 4"},
        {HEADING + "0x0b: DW_TAG_a [1] *\n0x10:   DW_TAG_b\n0x12:     NULL\n0x13:     NULL\n",
         "Indentation mismatch in line 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(c.dump), c.message) << c.dump;
    }
}

TEST(DwarfDumpParserTest, DeepNestingNeedsNoCallStack) {
    // Every level sits one column deeper, so the text grows with the square of the depth.
    const std::size_t depth = 4000;
    std::string dump = HEADING;
    for (std::size_t i = 0; i < depth; ++i) {
        dump.append("0x").append(std::to_string(i)).append(":").append(i + 1, ' ').append("DW_TAG_lexical_block\n");
    }
    auto entries = parse(dump);
    ASSERT_EQ(entries.size(), 1U);
    std::size_t levels = 1;
    for (const auto* entry = &entries[0]; !entry->children().empty(); entry = &entry->children()[0]) {
        ++levels;
    }
    EXPECT_EQ(levels, depth);
}

TEST(DwarfDumpParserTest, DeepTreesAreCopiedComparedPrintedAndDestroyedWithoutRecursion) {
    DwarfDebuggingInformationEntry tree("0x0", "DW_TAG_lexical_block", {}, {});
    for (int i = 1; i < 300000; ++i) {
        std::vector<DwarfDebuggingInformationEntry> children;
        children.push_back(std::move(tree));
        tree = DwarfDebuggingInformationEntry("0x1", "DW_TAG_lexical_block", {}, std::move(children));
    }
    auto copy = tree;
    EXPECT_EQ(copy, tree);
    EXPECT_EQ(copy.hash(), tree.hash());
    EXPECT_GT(copy.toString().size(), 300000U);
}

TEST(DwarfDumpParserTest, EntryTextFormAndEquality) {
    auto entries = parse(HEADING + "0x0b: DW_TAG_a\n        DW_AT_name (\"a\")\n        DW_AT_x (1)\n0x10:   DW_TAG_b\n");
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].toString(),
              "DwarfDebuggingInformationEntry[offset=0x0b, tagName=DW_TAG_a, attributes={DW_AT_name=(\"a\"), "
              "DW_AT_x=(1)}, children=[DwarfDebuggingInformationEntry[offset=0x10, tagName=DW_TAG_b, "
              "attributes={}, children=[]]]]");
    auto reordered = parse(HEADING + "0x0b: DW_TAG_a\n        DW_AT_x (1)\n        DW_AT_name (\"a\")\n0x10:   DW_TAG_b\n");
    EXPECT_EQ(reordered[0], entries[0]);  // attributes compare as maps
    EXPECT_EQ(reordered[0].hash(), entries[0].hash());
    auto otherChild = parse(HEADING + "0x0b: DW_TAG_a\n        DW_AT_x (1)\n        DW_AT_name (\"a\")\n0x10:   DW_TAG_c\n");
    EXPECT_FALSE(otherChild[0] == entries[0]);
}

}  // namespace
