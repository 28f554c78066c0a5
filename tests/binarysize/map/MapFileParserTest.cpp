#include "binarysize/map/MapFileParser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"
#include "json/JsonUtils.hpp"

namespace {

using quorvane::foundation::errors::IllegalStateException;
using quorvane::foundation::errors::NumberFormatException;
using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::binarysize::map::MapFileInformation;
using quorvane::binarysize::map::MapFileParser;
using quorvane::binarysize::map::MapSymbolEntry;

MapFileInformation parse(const std::string& text) {
    ByteArrayInputStream input(text);
    return MapFileParser(input, "<text>").parse();
}

/** Each symbol as "name@address+size:file:segment/section", "<<dead>>" for no section. */
std::vector<std::string> symbolsOf(const MapFileInformation& information) {
    std::vector<std::string> symbols;
    for (const MapSymbolEntry& symbol : information.symbols()) {
        std::string text = symbol.name() + "@" + std::to_string(symbol.address()) + "+" +
                           std::to_string(symbol.size()) + ":" + std::to_string(symbol.fileId()) + ":";
        text += symbol.section() ? symbol.section()->segment() + "/" + symbol.section()->section() : "<<dead>>";
        symbols.push_back(text);
    }
    return symbols;
}

const std::string OBJECTS = "# Object files:\n[  0] linker synthesized\n[  1] /obj/a.o\n";
const std::string SECTIONS =
    "# Sections:\n# Address\tSize    \tSegment\tSection\n"
    "0x1000\t0x00000010\t__TEXT\t__text\n0x1010\t0x00000020\t__TEXT\t__stubs\n";
const std::string SYMBOLS_HEADER = "# Symbols:\n# Address\tSize    \tFile  Name\n";

TEST(MapFileParserTest, ReadsTheListsOfALinkerMap) {
    auto information = parse("# Path: /tmp/app\n# Arch: x86_64\n" + OBJECTS + SECTIONS + SYMBOLS_HEADER +
                             "0x1000\t0x00000008\t[  1] _main\n"
                             "0x1008\t0x00000008\t[  1]  two  blanks \n"
                             "0x1010\t0x00000004\t[  0] stub helper\n"
                             "0x1030\t0x00000004\t[  1] _beyond_every_section\n"
                             "0x1014\t0x00000000\t[ 99] _empty_of_unknown_file\n"
                             "# Dead Stripped Symbols:\n#        \tSize    \tFile  Name\n"
                             "<<dead>>\t0x00000010\t[  1] _unused\n"
                             "<<dead>>\t0x00000000\t[  1] _empty\n");
    EXPECT_EQ(information.binaryFile(), "/tmp/app");
    EXPECT_EQ(information.architecture(), "x86_64");
    EXPECT_EQ(information.objectFiles().size(), 2U);
    EXPECT_EQ(information.findObjectFile(1)->filePath(), "/obj/a.o");
    EXPECT_EQ(information.sections().size(), 2U);
    const std::uint64_t dead = MapSymbolEntry::DEAD_STRIPPED_ADDRESS;
    EXPECT_EQ(symbolsOf(information),
              (std::vector<std::string>{"_main@4096+8:1:__TEXT/__text", " two  blanks @4104+8:1:__TEXT/__text",
                                        "stub helper@4112+4:0:__TEXT/__stubs",
                                        "_unused@" + std::to_string(dead) + "+16:1:<<dead>>",
                                        "_empty@" + std::to_string(dead) + "+0:1:<<dead>>"}));
    EXPECT_EQ(information.findObjectFile(1)->symbols(), (std::vector<std::size_t>{0, 1, 3, 4}));
    EXPECT_EQ(information.findObjectFile(0)->symbols(), (std::vector<std::size_t>{2}));
}

TEST(MapFileParserTest, EntryLinesAndListBoundaries) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> binaryFile;
        std::optional<std::string> architecture;
        std::vector<std::string> symbols;
    };
    const Case cases[] = {
        {"empty path, arch without blank, later path wins", "# Path: first\n# Path:   \n# Arch:arm64 \n" + OBJECTS,
         "", "arm64 ", {}},
        {"no blank after #: no entry", "#Arch: x\n" + OBJECTS, std::nullopt, std::nullopt, {}},
        {"headers anywhere in a list",
         OBJECTS + "# Sections:\n0x1000\t0x00000010\t__TEXT\t__text\n# Address\tSize    \tSegment\tSection\n" +
             SYMBOLS_HEADER + "0x1000\t0x00000001\t[  1] a\n# Address\tSize    \tFile  Name\n" +
             "0x1001\t0x00000001\t[  1] b\n",
         std::nullopt, std::nullopt, {"a@4096+1:1:__TEXT/__text", "b@4097+1:1:__TEXT/__text"}},
        {"lower-case digits end the list until the next entry",
         OBJECTS + SECTIONS + SYMBOLS_HEADER + "0x1000\t0x00000001\t[  1] a\n0x1001\t0x0000000a\t[  1] b\n" +
             "0x1002\t0x00000001\t[  1] c\n# Dead Stripped Symbols:\n<<dead>>\t0x00000001\t[  1] d\n",
         std::nullopt, std::nullopt, {"a@4096+1:1:__TEXT/__text", "d@9223372036854775807+1:1:<<dead>>"}},
        {"symbols before the sections are dropped",
         OBJECTS + SYMBOLS_HEADER + "0x1000\t0x00000001\t[  1] a\n" + SECTIONS, std::nullopt, std::nullopt, {}},
        {"symbol of an object file that is not listed",
         SECTIONS + SYMBOLS_HEADER + "0x1000\t0x00000001\t[  7] orphan\n", std::nullopt, std::nullopt,
         {"orphan@4096+1:7:__TEXT/__text"}},
    };
    for (const auto& c : cases) {
        auto information = parse(c.text);
        EXPECT_EQ(information.binaryFile(), c.binaryFile) << c.what;
        EXPECT_EQ(information.architecture(), c.architecture) << c.what;
        EXPECT_EQ(symbolsOf(information), c.symbols) << c.what;
    }
}

TEST(MapFileParserTest, FindsTheFirstSectionHoldingAnAddress) {
    ByteArrayInputStream input(OBJECTS +
                                 "# Sections:\n"
                                 "0x1000\t0x00000010\t__TEXT\tfirst\n0x1010\t0x00000020\t__TEXT\tsecond\n"
                                 "0x2000\t0x00000000\t__DATA\tempty\n0x2000\t0x00000100\t__DATA\tafter_empty\n"
                                 "0x1000\t0x00001000\t__TEXT\toverlapping\n"
                                 "0xFFFFFFFFFFFFFFF0\t0x00000100\t__HIGH\twrapping\n");
    MapFileParser parser(input, "<text>");
    parser.parse();
    struct Case {
        std::uint64_t address;
        const char* section;
    };
    const Case cases[] = {{0x1008, "first"},       {0x1010, "second"},      {0x102F, "second"},
                          {0x1030, "overlapping"}, {0x2000, "empty"},       {0x2001, "after_empty"},
                          {0x20FF, "after_empty"}, {0x2100, "-"},           {0x0FFF, "-"},
                          {UINT64_MAX, "wrapping"}, {0xFFFFFFFFFFFFFFEF, "-"}};
    for (const auto& c : cases) {
        auto section = parser.getSection(c.address);
        EXPECT_EQ(section ? section->section() : "-", c.section) << c.address;
    }
}

TEST(MapFileParserTest, RejectsMalformedMaps) {
    EXPECT_THROW(parse("# Object files:\n# path: /tmp\n"), IllegalStateException);
    EXPECT_THROW(parse(OBJECTS + "[2147483648] big id\n"), NumberFormatException);
    EXPECT_THROW(parse(OBJECTS + "# Sections:\n0x10000000000000000\t0x1\t__TEXT\t__text\n"), NumberFormatException);
    try {
        parse("Archive member included to satisfy reference by file (symbol)\n\n.text 0x401000 0x16\n");
        FAIL() << "a map without any list was accepted";
    } catch (const IllegalStateException& error) {
        EXPECT_NE(error.getMessage()->find("<text>"), std::string::npos) << *error.getMessage();
    }
    try {
        parse("# Object files:\n# path: /tmp\n");
    } catch (const IllegalStateException& error) {
        EXPECT_EQ(*error.getMessage(), "Unexpected entry type: path");
    }
}

}  // namespace

namespace {

TEST(MapFileParserTest, ModelHasItsJsonNames) {
    auto information = parse("# Arch: x86_64\n" + OBJECTS + SECTIONS + SYMBOLS_HEADER + "0x1000\t0x00000008\t[  1] _main\n");
    EXPECT_EQ(quorvane::json::JsonUtils::serializeToJSON(information),
              R"({"architecture":"x86_64","objectfiles":{"0":{"id":0,"filepath":"linker synthesized","symbols":[],)"
              R"("linksize":0},"1":{"id":1,"filepath":"/obj/a.o","symbols":[0],"linksize":0}},"sections":[)"
              R"({"address":4096,"size":16,"segment":"__TEXT","section":"__text"},{"address":4112,"size":32,)"
              R"("segment":"__TEXT","section":"__stubs"}],"symbols":[{"address":4096,"size":8,"fileid":1,)"
              R"("name":"_main","section":{"address":4096,"size":16,"segment":"__TEXT","section":"__text"}}]})");
}

}  // namespace
