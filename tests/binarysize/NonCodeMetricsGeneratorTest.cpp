#include "binarysize/NonCodeMetricsGenerator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binarysize/dwarf/DwarfDumpParser.hpp"
#include "binarysize/map/MapFileParser.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"
#include "json/JsonUtils.hpp"

namespace {

using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::binarysize::NonCodeMetricsEntry;
using quorvane::binarysize::NonCodeMetricsGenerator;
using quorvane::binarysize::dwarf::DwarfDumpParser;
using quorvane::binarysize::dwarf::DwarfSymbolResolver;
using quorvane::binarysize::map::MapFileParser;
using quorvane::binarysize::map::MapSectionEntry;
using Prefixes = std::vector<std::string>;

TEST(NonCodeMetricsGeneratorTest, JoinsPathsWithoutSeparatorAfterTheSection) {
    MapSectionEntry text(0x1000, 0x10, "__TEXT", "__text");
    EXPECT_EQ(NonCodeMetricsGenerator::createNonCodeMetricPath("x86_64", "/src/app/main.c", &text, "main"),
              "x86_64/__TEXT/__text/src/app/main.c/main");
    EXPECT_EQ(NonCodeMetricsGenerator::createNonCodeMetricPath("x86_64", "/src/app/main.c", nullptr, "main"),
              "x86_64/<<dead>>/src/app/main.c/main");
    EXPECT_EQ(NonCodeMetricsGenerator::createNonCodeMetricPath(std::nullopt, "app/main.c", &text, "main"),
              "null/__TEXT/__textapp/main.c/main");
}

TEST(NonCodeMetricsGeneratorTest, StripsTheFirstMatchingPrefixOnly) {
    struct Case {
        const char* option;
        const char* file;
        const char* stripped;
    };
    const Case cases[] = {
        {"/a,/a/b", "/a/b/c.c", "/b/c.c"},
        {"/a/b,/a", "/a/b/c.c", "/c.c"},
        {",/a", "/a/b/c.c", "/a/b/c.c"},  // the empty first prefix matches and removes nothing
        {"/x/,/src/", "/src/app/main.c", "app/main.c"},
        {"/SRC/", "/src/main.c", "/src/main.c"},
        {"", "/src/main.c", "/src/main.c"},
    };
    for (const auto& c : cases) {
        auto prefixes = NonCodeMetricsGenerator::splitPrefixes(std::string(c.option));
        EXPECT_EQ(NonCodeMetricsGenerator::stripPrefixes(c.file, prefixes), c.stripped) << c.option;
    }
}

TEST(NonCodeMetricsGeneratorTest, SplitsPrefixesAtEveryCommaDroppingTrailingEmptyPieces) {
    const std::pair<std::optional<std::string>, Prefixes> cases[] = {
        {std::nullopt, {}},         {"", {""}},           {"/a/", {"/a/"}},
        {"/a/,,/b/", {"/a/", "", "/b/"}}, {"/a/,,", {"/a/"}}, {",", {}},
        {",/a", {"", "/a"}},        {" /a , /b", {" /a ", " /b"}},
    };
    for (const auto& [option, prefixes] : cases) {
        EXPECT_EQ(NonCodeMetricsGenerator::splitPrefixes(option), prefixes) << option.value_or("(none)");
    }
}

TEST(NonCodeMetricsGeneratorTest, NamesSymbolsAfterDwarfSymbolsThatStartAtTheirAddress) {
    ByteArrayInputStream mapText(std::string(
        "# Arch: arm64\n# Object files:\n[  1] /obj/main.o\n# Sections:\n0x1000\t0x00000100\t__TEXT\t__text\n"
        "# Symbols:\n0x1000\t0x00000010\t[  1] _main\n0x1001\t0x00000004\t[  1] _inside\n"
        "0x1010\t0x00000004\t[  9] _orphan\n# Dead Stripped Symbols:\n<<dead>>\t0x00000000\t[  1] _gone\n"));
    auto mapInformation = MapFileParser(mapText, "<map>").parse();
    ByteArrayInputStream dump(std::string(
        ".debug_info contents:\n0x0000000b: DW_TAG_compile_unit\n"
        "0x0000002a:   DW_TAG_subprogram\n                DW_AT_low_pc\t(0x0000000000001000)\n"
        "                DW_AT_name\t(\"main\")\n                DW_AT_decl_file\t(\"/src/app/main.c\")\n"
        "                DW_AT_decl_line\t(3)\n"));
    auto resolver = DwarfSymbolResolver::createAndExtractSymbols(DwarfDumpParser(dump, "<dump>").parse());
    std::vector<NonCodeMetricsEntry> entries;
    NonCodeMetricsGenerator::generate(
        mapInformation, resolver, {"/src/"}, "bytes",
        [](const auto& symbol) { return quorvane::json::JsonUtils::serializeToJSON(symbol); },
        [&entries](const NonCodeMetricsEntry& entry) { entries.push_back(entry); });
    EXPECT_EQ(entries,
              (std::vector<NonCodeMetricsEntry>{
                  {"arm64/__TEXT/__textapp/main.c/main",
                   R"({"offset":42,"address":4096,"name":"main","type":"SUBPROGRAM","file":"/src/app/main.c","line":3})",
                   {{"bytes", 16}}},
                  {"arm64/__TEXT/__text/obj/main.o/_inside", std::nullopt, {{"bytes", 4}}},
                  {"arm64/__TEXT/__text/_orphan", std::nullopt, {{"bytes", 4}}},
                  {"arm64/<<dead>>/obj/main.o/_gone", std::nullopt, {{"bytes", 0}}},
              }));
}

}  // namespace
