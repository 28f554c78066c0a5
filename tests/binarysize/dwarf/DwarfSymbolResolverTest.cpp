#include "binarysize/dwarf/DwarfSymbolResolver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binarysize/dwarf/DwarfDumpParser.hpp"
#include "binarysize/dwarf/DwarfSymbolCollector.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"
#include "foundation/reflect/EnumTraits.hpp"

namespace {

using quorvane::foundation::reflect::enumName;
using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::binarysize::dwarf::DwarfDumpParser;
using quorvane::binarysize::dwarf::DwarfSymbolCollector;
using quorvane::binarysize::dwarf::DwarfSymbolResolver;

/** The symbol at the address in short ("TYPE name file:line @offset"), or "-". */
std::string describe(const DwarfSymbolResolver& resolver, std::uint64_t address) {
    auto symbol = resolver.resolve(address);
    if (!symbol) {
        return "-";
    }
    char offset[32];
    std::snprintf(offset, sizeof(offset), "%#llx", static_cast<unsigned long long>(symbol->offset()));
    return std::string(enumName(symbol->type())) + " " + symbol->name() + " " + symbol->file() + ":" +
           std::to_string(symbol->line()) + " @" + offset;
}

/** Resolves the addresses once through entry trees and once streaming; both must agree. */
std::vector<std::string> resolve(const std::string& units, const std::vector<std::uint64_t>& addresses) {
    std::string dump = ".debug_info contents:\n" + units;
    ByteArrayInputStream treeInput(dump);
    auto fromTrees = DwarfSymbolResolver::createAndExtractSymbols(DwarfDumpParser(treeInput, "<dump>").parse());
    ByteArrayInputStream streamInput(dump);
    DwarfSymbolCollector collector;
    DwarfDumpParser(streamInput, "<dump>").parse(collector);
    auto streamed = collector.finish();
    std::vector<std::string> symbols;
    for (std::uint64_t address : addresses) {
        symbols.push_back(describe(fromTrees, address));
        EXPECT_EQ(describe(streamed, address), symbols.back()) << address;
    }
    return symbols;
}

const std::string CU = "0x0000000b: DW_TAG_compile_unit\n              DW_AT_name\t(\"a.c\")\n";

/** An entry at the nesting level (1 = child of the unit) with its attribute lines. */
std::string entry(int level, const char* offset, const char* tag, std::vector<std::string> attributes) {
    std::string text = std::string(offset) + ": " + std::string(static_cast<std::size_t>(level) * 2, ' ') + tag + "\n";
    for (const auto& attribute : attributes) {
        text += std::string(static_cast<std::size_t>(level) * 2 + 14, ' ') + attribute + "\n";
    }
    return text;
}

std::vector<std::string> function(const char* lowPc, const char* name, const char* line) {
    return {std::string("DW_AT_low_pc\t(") + lowPc + ")", std::string("DW_AT_name\t(\"") + name + "\")",
            "DW_AT_decl_file\t(\"/src/a.c\")", std::string("DW_AT_decl_line\t(") + line + ")"};
}

TEST(DwarfSymbolResolverTest, FunctionsAndVariablesByStartAddress) {
    auto symbols = resolve(
        CU + entry(1, "0x0000002a", "DW_TAG_subprogram", function("0x1000", "main", "3")) +
            entry(2, "0x00000040", "DW_TAG_variable",
                  {"DW_AT_name\t(\"local\")", "DW_AT_decl_file\t(\"/src/a.c\")", "DW_AT_decl_line\t(4)",
                   "DW_AT_location\t(DW_OP_fbreg -4)"}) +
            entry(1, "0x00000050", "DW_TAG_subprogram", {"DW_AT_low_pc\t(0x1100)", "DW_AT_name\t(\"noLine\")",
                                                         "DW_AT_decl_file\t(\"/src/a.c\")"}) +
            entry(2, "0x00000058", "DW_TAG_subprogram", function("0x1200", "nested", "9")) +
            entry(1, "0x00000060", "DW_TAG_structure_type", {"DW_AT_artificial\t(true)"}) +
            entry(2, "0x00000068", "DW_TAG_subprogram", function("0x1300", "insideArtificial", "11")) +
            entry(1, "0x00000070", "DW_TAG_subprogram", {"DW_AT_artificial\t(true)", "DW_AT_low_pc\t(0x1400)",
                                                         "DW_AT_name\t(\"art\")", "DW_AT_decl_file\t(\"/src/a.c\")",
                                                         "DW_AT_decl_line\t(12)"}) +
            entry(1, "0x00000080", "DW_TAG_variable",
                  {"DW_AT_name\t(\"counter\")", "DW_AT_decl_file\t(\"/src/a.c\")", "DW_AT_decl_line\t(1)",
                   "DW_AT_location\t(DW_OP_addr 0x2000)"}) +
            entry(1, "0x00000090", "DW_TAG_variable",
                  {"DW_AT_name\t(\"declared\")", "DW_AT_decl_file\t(\"/src/a.c\")", "DW_AT_decl_line\t(2)"}) +
            entry(1, "0x000000a0", "DW_TAG_variable",
                  {"DW_AT_name\t(\"listed\")", "DW_AT_decl_file\t(\"/src/a.c\")", "DW_AT_decl_line\t(2)",
                   "DW_AT_location\t(0x00000000: ", "   [0x1, 0x2): DW_OP_addr 0x2100)"}),
        {0x1000, 0x1001, 0x1100, 0x1200, 0x1300, 0x1400, 0x2000, 0x2100});
    EXPECT_EQ(symbols, (std::vector<std::string>{"SUBPROGRAM main /src/a.c:3 @0x2a", "-", "-",
                                                  "SUBPROGRAM nested /src/a.c:9 @0x58",
                                                  "SUBPROGRAM insideArtificial /src/a.c:11 @0x68", "-",
                                                  "VARIABLE counter /src/a.c:1 @0x80", "-"}));
}

TEST(DwarfSymbolResolverTest, FollowsOriginsAndSpecifications) {
    auto symbols = resolve(
        CU +
            // A member function declared in a class, defined out of line, and inlined.
            entry(1, "0x00000020", "DW_TAG_structure_type", {"DW_AT_name\t(\"Counter\")"}) +
            entry(2, "0x00000028", "DW_TAG_subprogram",
                  {"DW_AT_name\t(\"bump\")", "DW_AT_decl_file\t(\"/src/c.h\")", "DW_AT_decl_line\t(6)"}) +
            entry(2, "0x00000030", "DW_TAG_member",
                  {"DW_AT_name\t(\"instances\")", "DW_AT_decl_file\t(\"/src/c.h\")", "DW_AT_decl_line\t(3)",
                   "DW_AT_declaration\t(true)"}) +
            entry(2, "0x00000034", "DW_TAG_subprogram",
                  {"DW_AT_name\t(\"hidden\")", "DW_AT_decl_file\t(\"/src/c.h\")", "DW_AT_decl_line\t(8)",
                   "DW_AT_artificial\t(true)"}) +
            entry(1, "0x00000038", "DW_TAG_subprogram",
                  {"DW_AT_specification\t(0x0000000000000028 \"bump\")", "DW_AT_inline\t(DW_INL_inlined)"}) +
            entry(1, "0x00000040", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1000)", "DW_AT_specification\t(0x00000028 \"bump\")"}) +
            entry(1, "0x00000048", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1100)", "DW_AT_abstract_origin\t(0x00000038 \"bump\")"}) +
            entry(1, "0x00000050", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1200)", "DW_AT_specification\t(0x00000034 \"hidden\")"}) +
            entry(1, "0x00000058", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1300)", "DW_AT_specification\t(0x00000999 \"missing\")"}) +
            entry(1, "0x00000060", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1400)", "DW_AT_abstract_origin\t(0x00000999 \"missing\")"}) +
            entry(1, "0x00000068", "DW_TAG_variable",
                  {"DW_AT_specification\t(0x00000030 \"instances\")", "DW_AT_location\t(DW_OP_addr 0x2000)"}) +
            // A reference forward, to an entry with an offset beyond 32 bits.
            entry(1, "0x00000070", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1500)", "DW_AT_abstract_origin\t(0x100000000 \"later\")"}) +
            entry(1, "0x100000000", "DW_TAG_subprogram",
                  {"DW_AT_name\t(\"later\")", "DW_AT_decl_file\t(\"/src/b.c\")", "DW_AT_decl_line\t(20)"}) +
            // An origin whose specification comes from a tag that is no function.
            entry(1, "0x100000010", "DW_TAG_variable", {"DW_AT_specification\t(0x00000030 \"instances\")"}) +
            entry(1, "0x100000020", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1600)", "DW_AT_abstract_origin\t(0x100000010 \"v\")"}),
        {0x1000, 0x1100, 0x1200, 0x1300, 0x1400, 0x2000, 0x1500, 0x1600});
    EXPECT_EQ(symbols, (std::vector<std::string>{
                           "SUBPROGRAM bump /src/c.h:6 @0x28", "SUBPROGRAM bump /src/c.h:6 @0x28", "-", "-", "-",
                           "VARIABLE instances /src/c.h:3 @0x30", "SUBPROGRAM later /src/b.c:20 @0x100000000", "-"}));
}

TEST(DwarfSymbolResolverTest, VerboseReferencesOfEveryForm) {
    auto symbols = resolve(
        "0x0000000b: DW_TAG_compile_unit [1] *\n"
        "              DW_AT_name [DW_FORM_strp]\t( .debug_str[0x01] = \"a.cpp\")\n\n" +
            entry(1, "0x00000020", "DW_TAG_subprogram [2]",
                  {"DW_AT_name [DW_FORM_strp]\t( .debug_str[0x05] = \"Counter\")",
                   "DW_AT_decl_file [DW_FORM_data1]\t(\"/src/c.h\")", "DW_AT_decl_line [DW_FORM_udata]\t(5)"}) +
            entry(1, "0x00000030", "DW_TAG_subprogram [3]",
                  {"DW_AT_low_pc [DW_FORM_addr]\t(0x0000000000001000)",
                   "DW_AT_specification [DW_FORM_ref_addr]\t(0x0000000000000020 \"Counter\")"}) +
            entry(1, "0x00000040", "DW_TAG_subprogram [4]",
                  {"DW_AT_low_pc [DW_FORM_addrx]\t(indexed (00000001) address = 0x0000000000001100)",
                   "DW_AT_abstract_origin [DW_FORM_ref4]\t(cu + 0x0020 => {0x00000020} \"Counter\")"}) +
            entry(1, "0x00000050", "DW_TAG_subprogram [5]",
                  {"DW_AT_low_pc [DW_FORM_addrx]\t(indexed (00000002) address = <unresolved>)",
                   "DW_AT_name [DW_FORM_string]\t(\"lost\")", "DW_AT_decl_file [DW_FORM_data1]\t(\"/src/c.h\")",
                   "DW_AT_decl_line [DW_FORM_data1]\t(9)"}),
        {0x1000, 0x1100});
    EXPECT_EQ(symbols,
              (std::vector<std::string>{"SUBPROGRAM Counter /src/c.h:5 @0x20", "SUBPROGRAM Counter /src/c.h:5 @0x20"}));
}

TEST(DwarfSymbolResolverTest, IncompleteInformationGivesNoSymbol) {
    auto symbols = resolve(
        CU +
            entry(1, "0x00000020", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1000)", "DW_AT_name\t(\"numbered\")", "DW_AT_decl_file\t(0x01)",
                   "DW_AT_decl_line\t(3)"}) +
            entry(1, "0x00000030", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1100)", "DW_AT_name\t(\"\")", "DW_AT_decl_file\t(\"/a.c\")",
                   "DW_AT_decl_line\t(3)"}) +
            entry(1, "0x00000040", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1200)", "DW_AT_decl_file\t(\"/a.c\")", "DW_AT_decl_line\t(3)"}) +
            entry(1, "0x00000050", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1300)", "DW_AT_name\t(unquoted)", "DW_AT_decl_file\t(\"/a.c\")",
                   "DW_AT_decl_line\t(3)"}) +
            entry(1, "0x00000060", "DW_TAG_variable", {"DW_AT_name\t(\"v\")", "DW_AT_decl_file\t(\"/a.c\")"}) +
            entry(1, "0x00000070", "DW_TAG_subprogram", {"DW_AT_name\t(\"noLine\")", "DW_AT_decl_file\t(\"/a.c\")"}) +
            entry(1, "0x00000080", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1400)", "DW_AT_abstract_origin\t(0x00000070 \"noLine\")"}) +
            entry(1, "0x00000090", "DW_TAG_subprogram",
                  {"DW_AT_low_pc\t(0x1500)", "DW_AT_name\t(\"huge\")", "DW_AT_decl_file\t(\"/a.c\")",
                   "DW_AT_decl_line\t(99999999999999999999999)"}) +
            entry(1, "0x000000a0", "DW_TAG_inlined_subroutine",
                  {"DW_AT_low_pc\t(0x1600)", "DW_AT_specification\t(0x00000070 \"noLine\")"}),
        {0x1000, 0x1100, 0x1200, 0x1300, 0x1400, 0x1500, 0x1600});
    EXPECT_EQ(symbols, std::vector<std::string>(7, "-"));
}

TEST(DwarfSymbolResolverTest, OneSymbolPerAddress) {
    auto symbols = resolve(
        CU + entry(1, "0x00000020", "DW_TAG_subprogram", function("0x1000", "outer", "1")) +
            entry(2, "0x00000030", "DW_TAG_inlined_subroutine",
                  {"DW_AT_abstract_origin\t(0x00000060 \"inlined\")", "DW_AT_low_pc\t(0x1000)"}) +
            entry(1, "0x00000040", "DW_TAG_inlined_subroutine",
                  {"DW_AT_abstract_origin\t(0x00000060 \"inlined\")", "DW_AT_low_pc\t(0x1100)"}) +
            entry(1, "0x00000048", "DW_TAG_subprogram", function("0x1100", "after", "2")) +
            entry(1, "0x00000050", "DW_TAG_subprogram", function("0x1200", "first", "3")) +
            entry(1, "0x00000058", "DW_TAG_subprogram", function("0x1200", "second", "4")) +
            entry(1, "0x00000060", "DW_TAG_subprogram",
                  {"DW_AT_name\t(\"inlined\")", "DW_AT_decl_file\t(\"/src/a.c\")", "DW_AT_decl_line\t(5)"}) +
            entry(1, "0x00000068", "DW_TAG_inlined_subroutine",
                  {"DW_AT_abstract_origin\t(0x00000060 \"inlined\")", "DW_AT_low_pc\t(0x1300)"}) +
            entry(1, "0x00000070", "DW_TAG_inlined_subroutine",
                  {"DW_AT_abstract_origin\t(0x00000060 \"inlined\")", "DW_AT_low_pc\t(0x1400)"}) +
            entry(1, "0x00000074", "DW_TAG_inlined_subroutine",
                  {"DW_AT_abstract_origin\t(0x00000078 \"other\")", "DW_AT_low_pc\t(0x1400)"}) +
            entry(1, "0x00000078", "DW_TAG_subprogram",
                  {"DW_AT_name\t(\"other\")", "DW_AT_decl_file\t(\"/src/a.c\")", "DW_AT_decl_line\t(6)"}) +
            // A second unit that reuses offsets: references reach the later entry.
            "0x0000000b: DW_TAG_compile_unit\n" +
            entry(1, "0x00000060", "DW_TAG_subprogram",
                  {"DW_AT_name\t(\"replaced\")", "DW_AT_decl_file\t(\"/src/b.c\")", "DW_AT_decl_line\t(7)"}),
        {0x1000, 0x1100, 0x1200, 0x1300, 0x1400});
    EXPECT_EQ(symbols, (std::vector<std::string>{
                           "SUBPROGRAM outer /src/a.c:1 @0x20", "SUBPROGRAM after /src/a.c:2 @0x48",
                           "SUBPROGRAM second /src/a.c:4 @0x58", "SUBPROGRAM replaced /src/b.c:7 @0x60",
                           "SUBPROGRAM other /src/a.c:6 @0x78"}));
}

}  // namespace

namespace {

TEST(DwarfSymbolResolverTest, ManyUnitsReusingOffsetsResolveToTheLatest) {
    // Enough units that start their offsets anew for the index to answer through one table.
    std::string units;
    for (int unit = 0; unit < 12; ++unit) {
        std::string name = "unit" + std::to_string(unit);
        units += CU + entry(1, "0x00000020", "DW_TAG_subprogram",
                            {"DW_AT_name\t(\"" + name + "\")", "DW_AT_decl_file\t(\"/src/a.c\")", "DW_AT_decl_line\t(1)"});
    }
    units += CU + entry(1, "0x00000030", "DW_TAG_subprogram",
                        {"DW_AT_low_pc\t(0x1000)", "DW_AT_specification\t(0x00000020 \"unit\")"});
    EXPECT_EQ(resolve(units, {0x1000}), std::vector<std::string>{"SUBPROGRAM unit11 /src/a.c:1 @0x20"});
}

}  // namespace
