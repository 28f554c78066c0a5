// binarysize extract run as the built executable on real maps and dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binarysize/NonCodeMetricsEntry.hpp"
#include "binarysize/dwarf/DwarfSymbolInformation.hpp"
#include "json/JsonUtils.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::json::JsonUtils;
using quorvane::binarysize::NonCodeMetricsEntry;
using quorvane::binarysize::dwarf::DwarfSymbolInformation;
using quorvane::binarysize::dwarf::EDwarfTagType;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::ProcessRunner;
using quorvane::tests::support::TemporaryDirectory;

const fs::path FIXTURES = fs::path(QUORVANE_SOURCE_DIR) / "tests" / "fixtures" / "BINARY_SIZE";
// Where the fixtures were built: the prefix of every source path in them.
const std::string BUILD_FOLDER = "/tmp/quorvane-fixture-binarysize/";

std::string fixture(const std::string& name) {
    return (FIXTURES / name).string();
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ProcessResult extract(const std::string& map, const std::string& dwarf, const fs::path& output,
                      std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"binarysize", "extract", "-m", map, "-d", dwarf, "-o", output.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return ProcessRunner::runTool(arguments);
}

std::vector<NonCodeMetricsEntry> entriesOf(const fs::path& output) {
    return JsonUtils::deserializeFromJson<std::vector<NonCodeMetricsEntry>>(readFile(output)).value();
}

const NonCodeMetricsEntry* entryAt(const std::vector<NonCodeMetricsEntry>& entries, const std::string& path) {
    for (const auto& entry : entries) {
        if (entry.path() == path) {
            return &entry;
        }
    }
    return nullptr;
}

std::size_t symbolLinesOf(const std::string& map) {
    std::ifstream in(map);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) {
        bool symbol = line.find("] ") != std::string::npos;
        bool kept = line.starts_with("0x") && line.find("\t0x00000000\t") == std::string::npos;
        lines += symbol && (kept || line.starts_with("<<dead>>")) ? 1 : 0;
    }
    return lines;
}

class ExtractBinarySizeFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ExtractBinarySizeFixtureTest, PlainAndVerboseDumpsGiveTheSameReport) {
    TemporaryDirectory folder;
    std::string name = GetParam();
    ProcessResult plain = extract(fixture(name + ".map"), fixture(name + ".plain.dwarfdump"), folder.path() / "p.json");
    ProcessResult verbose =
        extract(fixture(name + ".map"), fixture(name + ".verbose.dwarfdump"), folder.path() / "v.json");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_EQ(readFile(folder.path() / "p.json"), readFile(folder.path() / "v.json"));
    EXPECT_EQ(entriesOf(folder.path() / "p.json").size(), symbolLinesOf(fixture(name + ".map")));
}

INSTANTIATE_TEST_SUITE_P(RealFixtures, ExtractBinarySizeFixtureTest,
                         ::testing::Values("macho-c-O0-dwarf4", "macho-c-O2-dwarf4", "macho-cpp-O0-dwarf4",
                                           "macho-cpp-O2-dwarf4", "macho-cpp-O0-dwarf5", "elf-gcc-c-O2-dwarf5",
                                           "elf-gcc-cpp-O0-dwarf5", "elf-clang-cpp-O2-dwarf5"));

/** The DWARF symbol of an entry in short: "TYPE name file:line", or "-" without content. */
std::string symbolOf(const NonCodeMetricsEntry* entry) {
    if (entry == nullptr) {
        return "no entry";
    }
    if (!entry->content()) {
        return "-";
    }
    auto symbol = JsonUtils::deserializeFromJson<DwarfSymbolInformation>(*entry->content()).value();
    return std::string(quorvane::foundation::reflect::enumName(symbol.type())) + " " + symbol.name() + " " +
           symbol.file() + ":" + std::to_string(symbol.line());
}

TEST(ExtractBinarySizeCommandTest, NamesSymbolsAfterTheirDwarfFunctionsAndVariables) {
    struct Case {
        const char* fixture;
        std::string path;
        std::string symbol;
        std::uint64_t size;
    };
    const std::string src = "/tmp/quorvane-fixture-binarysize/";
    const Case cases[] = {
        {"macho-c-O0-dwarf4", "x86_64/__TEXT/__text" + src + "shapes.c/compute",
         "SUBPROGRAM compute " + src + "shapes.c:15", 0x90},
        {"macho-c-O0-dwarf4", "x86_64/__DATA/__data" + src + "shapes.c/counter",
         "VARIABLE counter " + src + "shapes.c:3", 4},
        {"macho-c-O0-dwarf4", "x86_64/<<dead>>" + src + "macho-c-O0-dwarf4.o/_unused_function", "-", 0x10},
        {"macho-c-O0-dwarf4", "x86_64/__TEXT/__unwind_infolinker synthesized/compact unwind info", "-", 0x1038},
        // Out-of-line members and a static data member: the declarations in the class name them.
        {"macho-cpp-O0-dwarf4", "x86_64/__TEXT/__text" + src + "counter.cpp/bump",
         "SUBPROGRAM bump " + src + "counter.cpp:10", 0x40},
        {"macho-cpp-O0-dwarf4", "x86_64/__DATA/__common" + src + "counter.cpp/instances",
         "VARIABLE instances " + src + "counter.cpp:7", 4},
        {"macho-cpp-O0-dwarf4", "x86_64/__TEXT/__stubs" + src + "macho-cpp-O0-dwarf4.o/__ZN6shapes7Counter5twiceEi",
         "-", 6},
        // Inlined into main: main keeps its name although a call is inlined at its first instruction.
        {"elf-clang-cpp-O2-dwarf5", "x86_64/__TEXT/.text" + src + "counter.cpp/main",
         "SUBPROGRAM main " + src + "counter.cpp:40", 0x25},
        {"elf-gcc-c-O2-dwarf5", "x86_64/__DATA/.bss" + src + "shapes.c/hidden", "VARIABLE hidden " + src + "shapes.c:4",
         40},
        // dsymutil printed the files of these DWARF 5 units as numbers: the map's names stand in.
        {"macho-cpp-O0-dwarf5", "x86_64/__TEXT/__text" + src + "macho-cpp-O0-dwarf5.o/_main", "-", 0x70},
    };
    TemporaryDirectory folder;
    int run = 0;
    for (const auto& c : cases) {
        fs::path output = folder.path() / (std::to_string(run++) + ".json");
        std::string name = c.fixture;
        ProcessResult result = extract(fixture(name + ".map"), fixture(name + ".plain.dwarfdump"), output);
        ASSERT_EQ(result.status, 0) << result.err;
        auto entries = entriesOf(output);
        const NonCodeMetricsEntry* entry = entryAt(entries, c.path);
        EXPECT_EQ(symbolOf(entry), c.symbol) << c.path;
        if (entry != nullptr) {
            EXPECT_EQ(entry->metrics(), (std::map<std::string, std::uint64_t>{{"size", c.size}})) << c.path;
        }
    }
}

TEST(ExtractBinarySizeCommandTest, StripsPrefixesAndNamesTheMetric) {
    TemporaryDirectory folder;
    ProcessResult result = extract(fixture("macho-c-O0-dwarf4.map"), fixture("macho-c-O0-dwarf4.plain.dwarfdump"),
                                   folder.path() / "out.json", {"-p", "/nowhere/," + BUILD_FOLDER, "--metric", "bytes"});
    ASSERT_EQ(result.status, 0) << result.err;
    auto entries = entriesOf(folder.path() / "out.json");
    const NonCodeMetricsEntry* compute = entryAt(entries, "x86_64/__TEXT/__textshapes.c/compute");
    ASSERT_NE(compute, nullptr);
    EXPECT_EQ(compute->metrics(), (std::map<std::string, std::uint64_t>{{"bytes", 0x90}}));
    EXPECT_NE(entryAt(entries, "x86_64/<<dead>>macho-c-O0-dwarf4.o/_unused_function"), nullptr);
}

TEST(ExtractBinarySizeCommandTest, WritesCompactJsonWithoutAbsentContent) {
    TemporaryDirectory folder;
    fs::path map = folder.writeFile("app.map",
                                    "# Object files:\n[  1] /obj/a.o\n# Sections:\n0x1000\t0x00000010\t__TEXT\t__text\n"
                                    "# Symbols:\n0x1000\t0x00000008\t[  1] _a\n");
    fs::path dump = folder.writeFile("app.dwarfdump", "");
    ProcessResult result = extract(map.string(), dump.string(), folder.path() / "out.json");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(folder.path() / "out.json"), R"([{"path":"null/__TEXT/__text/obj/a.o/_a","metrics":{"size":8}}])");
    EXPECT_EQ(result.err, "");

    // A map without any sized symbol gives the same empty result, with a warning naming the map.
    const std::string noSizes = "No symbol with a size found in {}: it may not be a linker map file with a Size column.\n";
    fs::path noSymbols = folder.writeFile("empty.map", "# Path: /tmp/app\n# Object files:\n");
    result = extract(noSymbols.string(), dump.string(), folder.path() / "empty.json");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(folder.path() / "empty.json"), "[]");
    EXPECT_EQ(result.err, std::string(noSizes).replace(noSizes.find("{}"), 2, noSymbols.string()));
    // ld64.lld 14 writes no Size column.
    fs::path withoutSizeColumn = folder.writeFile(
        "lld14.map", "# Object files:\n[  1] /obj/a.o\n# Sections:\n# Address\tSegment\tSection\n0x1000\t__TEXT\t__text\n"
                     "# Symbols:\n# Address\tFile  Name\n0x1000\t[  1] _a\n");
    result = extract(withoutSizeColumn.string(), dump.string(), folder.path() / "lld14.json");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, std::string(noSizes).replace(noSizes.find("{}"), 2, withoutSizeColumn.string()));
}

TEST(ExtractBinarySizeCommandTest, KeepsMapOrderOverManyEntries) {
    // Enough symbols for the entries to be made in several batches.
    TemporaryDirectory folder;
    std::string map = "# Arch: x86_64\n# Object files:\n[  1] /obj/a.o\n# Sections:\n0x1000000\t0x01000000\t__TEXT\t__text\n"
                      "# Symbols:\n";
    constexpr int SYMBOLS = 20000;
    for (int i = 0; i < SYMBOLS; ++i) {
        map += "0x" + std::to_string(1000000 + i) + "\t0x00000004\t[  1] _s" + std::to_string(i) + "\n";
    }
    fs::path mapFile = folder.writeFile("app.map", map);
    fs::path dump = folder.writeFile("app.dwarfdump", "");
    ProcessResult result = extract(mapFile.string(), dump.string(), folder.path() / "out.json");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<NonCodeMetricsEntry> entries = entriesOf(folder.path() / "out.json");
    ASSERT_EQ(entries.size(), std::size_t{SYMBOLS});
    for (int i = 0; i < SYMBOLS; ++i) {
        ASSERT_EQ(entries[static_cast<std::size_t>(i)].path(), "x86_64/__TEXT/__text/obj/a.o/_s" + std::to_string(i));
    }
}

TEST(ExtractBinarySizeCommandTest, RefusesAnExistingOutputBeforeReadingAnything) {
    TemporaryDirectory folder;
    fs::path existing = folder.writeFile("out.json", "keep");
    fs::create_directory(folder.path() / "directory");
    fs::create_symlink(folder.path() / "missing", folder.path() / "dangling");
    for (const fs::path& output : {existing, folder.path() / "directory", folder.path() / "dangling"}) {
        ProcessResult result = extract("/no/such.map", "/no/such.dwarfdump", output);
        EXPECT_EQ(result.status, 1) << output;
        EXPECT_EQ(result.err, "File for output path already exists and will not be overridden.\n") << output;
    }
    EXPECT_EQ(readFile(existing), "keep");
}

TEST(ExtractBinarySizeCommandTest, FailuresEndWithStatusOneAndLeaveNoOutput) {
    TemporaryDirectory folder;
    fs::path map = fixture("macho-c-O0-dwarf4.map");
    fs::path dump = fixture("macho-c-O0-dwarf4.plain.dwarfdump");
    fs::path notLinkerMap = fixture("gnu-ld.map");
    fs::path badDump = folder.writeFile("bad.dwarfdump", ".debug_info contents:\n0x0b:   DW_TAG_a\n  DW_AT_name (\"a\")\n");
    struct Case {
        std::string map;
        std::string dwarf;
        fs::path output;
        const char* message;
    };
    const Case cases[] = {
        {map.string(), (folder.path() / "missing.dwarfdump").string(), folder.path() / "a.json", "missing.dwarfdump"},
        {(folder.path() / "missing.map").string(), dump.string(), folder.path() / "b.json", "missing.map"},
        {notLinkerMap.string(), dump.string(), folder.path() / "c.json", "gnu-ld.map"},
        {map.string(), badDump.string(), folder.path() / "d.json", "Indentation mismatch in line 3"},
        // With both inputs bad, the dump's failure is the one reported.
        {notLinkerMap.string(), badDump.string(), folder.path() / "g.json", "Indentation mismatch in line 3"},
        {map.string(), folder.path().string(), folder.path() / "e.json", "Is a directory"},
    };
    for (const auto& c : cases) {
        ProcessResult result = extract(c.map, c.dwarf, c.output);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(c.output)) << c.message;
    }
}

TEST(ExtractBinarySizeCommandTest, RefusesAMissingOutputFolderBeforeReadingAnything) {
    TemporaryDirectory folder;
    fs::path file = folder.writeFile("file", "keep");
    struct Case {
        fs::path output;
        std::string message;
    };
    const Case cases[] = {
        {folder.path() / "no" / "such" / "out.json",
         "The folder of the output path, " + (folder.path() / "no" / "such").string() +
             ", does not exist: create it first.\n"},
        {file / "out.json", "The folder of the output path, " + file.string() + ", is not a directory.\n"},
    };
    for (const auto& c : cases) {
        // Inputs that do not exist: the folder is said first, and none is opened.
        ProcessResult result = extract("/no/such.map", "/no/such.dwarfdump", c.output);
        EXPECT_EQ(result.status, 1) << c.output;
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(fs::exists(folder.path() / "no"));  // the output's folder is not created
    EXPECT_EQ(readFile(file), "keep");
}

}  // namespace
