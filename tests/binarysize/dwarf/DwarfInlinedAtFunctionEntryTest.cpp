// An inlined subroutine that starts at the first instruction of the function it was
// inlined into must never lend that function its name, also when the function itself
// gives no symbol. The two shapes below are what gcc 12 -O2 writes for an implicitly
// declared destructor (its declaration is artificial) and for a function split into a hot
// and a cold part (described by address ranges, without DW_AT_low_pc).
#include <gtest/gtest.h>

#include <string>

#include "binarysize/dwarf/DwarfDumpParser.hpp"
#include "binarysize/dwarf/DwarfSymbolCollector.hpp"
#include "binarysize/dwarf/DwarfSymbolResolver.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"

namespace {

using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::binarysize::dwarf::DwarfDumpParser;
using quorvane::binarysize::dwarf::DwarfSymbolCollector;
using quorvane::binarysize::dwarf::DwarfSymbolResolver;

/** The name resolved at the address through the streaming collector and through entry trees, or "-". */
std::string nameAt(const std::string& units, std::uint64_t address) {
    std::string dump = ".debug_info contents:\n" + units;
    ByteArrayInputStream streamInput(dump);
    DwarfSymbolCollector collector;
    DwarfDumpParser(streamInput, "<dump>").parse(collector);
    auto streamed = collector.finish().resolve(address);
    ByteArrayInputStream treeInput(dump);
    auto fromTrees =
        DwarfSymbolResolver::createAndExtractSymbols(DwarfDumpParser(treeInput, "<dump>").parse()).resolve(address);
    std::string streamedName = streamed ? streamed->name() : "-";
    EXPECT_EQ(fromTrees ? fromTrees->name() : "-", streamedName);
    return streamedName;
}

const std::string UNIT =
    "0x0000000b: DW_TAG_compile_unit\n"
    "              DW_AT_name\t(\"big.cpp\")\n\n"
    // The inlined callee, an abstract instance with its declaration.
    "0x00000020:   DW_TAG_subprogram\n"
    "                DW_AT_name\t(\"~Base\")\n"
    "                DW_AT_decl_file\t(\"/src/big.cpp\")\n"
    "                DW_AT_decl_line\t(12)\n"
    "                DW_AT_inline\t(DW_INL_declared_inlined)\n\n"
    // The implicitly declared destructor of a class: artificial.
    "0x00000030:   DW_TAG_subprogram\n"
    "                DW_AT_name\t(\"~Both\")\n"
    "                DW_AT_artificial\t(true)\n"
    "                DW_AT_declaration\t(true)\n\n"
    "0x00000040:   DW_TAG_subprogram\n"
    "                DW_AT_specification\t(0x00000030 \"_ZN4BothD4Ev\")\n"
    "                DW_AT_decl_file\t(\"/src/big.cpp\")\n"
    "                DW_AT_decl_line\t(15)\n"
    "                DW_AT_inline\t(DW_INL_declared_not_inlined)\n\n";

TEST(DwarfInlinedAtFunctionEntryTest, NeverNamesTheFunctionItWasInlinedInto) {
    struct Case {
        const char* what;
        std::string function;
    };
    const std::string inlinedAtEntry =
        "0x00000068:     DW_TAG_inlined_subroutine\n"
        "                  DW_AT_abstract_origin\t(0x00000020 \"_ZN4BaseD4Ev\")\n"
        "                  DW_AT_entry_pc\t(0x0000000000006e60)\n"
        "                  DW_AT_low_pc\t(0x0000000000006e60)\n"
        "                  DW_AT_high_pc\t(0x0000000000006e60)\n"
        "                  DW_AT_call_file\t(\"/src/big.cpp\")\n"
        "                  DW_AT_call_line\t(15)\n\n"
        "0x00000080:     NULL\n";
    const Case cases[] = {
        {"a concrete instance whose declaration is artificial",
         "0x00000050:   DW_TAG_subprogram\n"
         "                DW_AT_abstract_origin\t(0x00000040 \"_ZN4BothD4Ev\")\n"
         "                DW_AT_linkage_name\t(\"_ZN4BothD1Ev\")\n"
         "                DW_AT_low_pc\t(0x0000000000006e60)\n"
         "                DW_AT_high_pc\t(0x0000000000006e61)\n\n" +
             inlinedAtEntry},
        {"a function in a hot and a cold part",
         "0x00000050:   DW_TAG_subprogram\n"
         "                DW_AT_name\t(\"value\")\n"
         "                DW_AT_decl_file\t(\"/src/big.cpp\")\n"
         "                DW_AT_decl_line\t(20)\n"
         "                DW_AT_ranges\t(0x00004263\n"
         "                   [0x0000000000006e60, 0x000000000000719a)\n"
         "                   [0x00000000000044f8, 0x000000000000458f))\n\n" +
             inlinedAtEntry},
    };
    for (const auto& c : cases) {
        // No symbol (the map's own name stands in), rather than the inlined callee's name.
        EXPECT_EQ(nameAt(UNIT + c.function, 0x6e60), "-") << c.what;
    }
}

TEST(DwarfInlinedAtFunctionEntryTest, AnInlinedSubroutineOfItsOwnStillNamesItsAddress) {
    // Inlined code that does not start a function keeps its symbol.
    EXPECT_EQ(nameAt(UNIT +
                         "0x00000050:   DW_TAG_subprogram\n"
                         "                DW_AT_name\t(\"caller\")\n"
                         "                DW_AT_decl_file\t(\"/src/big.cpp\")\n"
                         "                DW_AT_decl_line\t(30)\n"
                         "                DW_AT_low_pc\t(0x0000000000007000)\n\n"
                         "0x00000068:     DW_TAG_inlined_subroutine\n"
                         "                  DW_AT_abstract_origin\t(0x00000020 \"_ZN4BaseD4Ev\")\n"
                         "                  DW_AT_low_pc\t(0x0000000000007010)\n\n"
                         "0x00000080:     NULL\n",
                     0x7010),
              "~Base");
}

}  // namespace
