#include "FuzzEntries.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "binarysize/NonCodeMetricsGenerator.hpp"
#include "binarysize/dwarf/DwarfDumpParser.hpp"
#include "binarysize/dwarf/DwarfSymbolCollector.hpp"
#include "binarysize/map/MapFileParser.hpp"
#include "cli/coverage/TestwiseCoverageReportGenerator.hpp"
#include "cli/shell/ArgumentFileExpander.hpp"
#include "formats/CoverageReportParserFactory.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/compact/ParallelCompactReportReader.hpp"
#include "foundation/errors/Throwable.hpp"
#include "foundation/io/ByteArrayInputStream.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/lines/LineRangeStringParser.hpp"
#include "foundation/text/StringUtils.hpp"
#include "json/JsonUtils.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::fuzz {

namespace {

namespace fs = std::filesystem;
using quorvane::formats::ECoverageFormat;
using quorvane::foundation::errors::Throwable;
using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::foundation::text::StringUtils;
using quorvane::model::CoverageInfoRetriever;

/** A fault of the tool that is not one of its own error types: a finding, so the run stops. */
[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

/** Runs one input; the tool's own errors (its exception types, assertion failures too) are expected. */
template <class Step>
void expectingToolErrors(Step&& step) {
    try {
        step();
    } catch (const Throwable&) {
        // bad input, reported as the commands report it
    } catch (const std::exception& other) {
        finding(std::string("foreign exception escaped: ") + other.what());
    }
}

/** The pieces of an input that stands for several files. */
std::vector<std::string_view> splitFiles(std::string_view bytes, std::size_t most) {
    std::vector<std::string_view> files;
    while (files.size() + 1 < most) {
        std::size_t end = bytes.find(FILE_SEPARATOR);
        if (end == std::string_view::npos) {
            break;
        }
        files.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    files.push_back(bytes);
    return files;
}

/** A folder of this process for inputs that the tool reads by path; removed at exit. */
const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "quorvane-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            finding("cannot make a scratch folder under " + base.string());
        }
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratchFolder(), ignored);
        });
        return fs::path(pattern);
    }();
    return folder;
}

void writeScratchFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        finding("cannot write " + file.string());
    }
}

/** A line set as its maximal runs. */
using Ranges = std::vector<std::pair<int, int>>;

Ranges rangesOf(const quorvane::foundation::lines::CompactLines& lines) {
    Ranges ranges;
    for (const auto& range : quorvane::foundation::lines::LineRangeStringParser::compactifyToRanges(lines)) {
        ranges.emplace_back(range.getStart(), range.getEnd());
    }
    return ranges;
}

std::string rangeText(const Ranges& ranges) {
    std::string text;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        text += i == 0 ? "" : ",";
        text += std::to_string(ranges[i].first);
        if (ranges[i].second != ranges[i].first) {
            text += '-';
            text += std::to_string(ranges[i].second);
        }
    }
    return text;
}

std::string rangeText(const quorvane::foundation::lines::CompactLines& lines) {
    return rangeText(rangesOf(lines));
}

// ---- coverage reports ------------------------------------------------------------------

/** What a registry holds, by path: the three line sets and the probes as JSON. */
std::map<std::string, std::string> contentOf(const CoverageInfoRetriever& retriever);

/**
 * The report as CompactCommand reads a file of it: decoded whole, then parsed; and as it
 * reads a large file: in pieces, here of 1 to 64 bytes (the input's last byte decides), so
 * that pieces end inside every name, number and line end. Both reads must agree: both fail,
 * or both take the report and give the same registry.
 */
template <ECoverageFormat FORMAT>
void runReport(std::string_view bytes) {
    // The registry a read gives, or the error it fails with.
    using Outcome = std::pair<std::optional<std::map<std::string, std::string>>, std::string>;
    auto outcomeOf = [](const auto& read) {
        Outcome outcome;
        expectingToolErrors([&] {
            try {
                CoverageInfoRetriever retriever(true);
                read(*quorvane::formats::CoverageReportParserFactory::createParser(FORMAT), retriever);
                outcome.first = contentOf(retriever);
            } catch (const Throwable& failure) {
                outcome.second = failure.toString();
                throw;
            }
        });
        return outcome;
    };
    Outcome whole = outcomeOf([&](quorvane::formats::CoverageReportParserBase& parser, CoverageInfoRetriever& retriever) {
        parser.parseCoverageReport(StringUtils::bytesToString(bytes), retriever);
    });
    fs::path file = scratchFolder() / "report";
    writeScratchFile(file, bytes);
    std::size_t pieceSize = 1 + (bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back()) % 64);
    Outcome pieces = outcomeOf([&](quorvane::formats::CoverageReportParserBase& parser, CoverageInfoRetriever& retriever) {
        parser.parseCoverageReportPieces(quorvane::formats::common::ReportFilePieces(file, pieceSize), retriever);
    });
    if (whole.first.has_value() != pieces.first.has_value()) {
        finding(std::string("the read in pieces of ") + std::to_string(pieceSize) + " bytes " +
                (whole.first ? "refuses a report the whole read takes: " + pieces.second
                             : "takes a report the whole read refuses: " + whole.second));
    }
    if (whole.first && *whole.first != *pieces.first) {
        finding("the read in pieces of " + std::to_string(pieceSize) + " bytes gives another registry");
    }
}

/** What a registry holds, by path: the three line sets and the probes as JSON. */
std::map<std::string, std::string> contentOf(const CoverageInfoRetriever& retriever) {
    std::map<std::string, std::string> content;
    for (const auto& [path, info] : retriever.getAllLineCoverage()) {
        content[std::string(path)] += "fully " + rangeText(info.getFullyCoveredLines()) + " partially " +
                         rangeText(info.getPartiallyCoveredLines()) + " uncovered " +
                         rangeText(info.getUncoveredLines());
    }
    for (const auto& [path, info] : retriever.getAllProbeCoverage()) {
        auto listed = info.getProbes();
        quorvane::model::ProbeCoverageInfo::Probes probes(listed.begin(), listed.end());
        content[std::string(path)] += " probes " + quorvane::json::JsonUtils::serializeToJSON(probes);
    }
    return content;
}

/** The compact report read whole, as a file below the threaded reader's size is. */
void readCompactWhole(std::string_view bytes, CoverageInfoRetriever& retriever) {
    std::string text = StringUtils::bytesToString(bytes);
    quorvane::formats::CoverageReportParserFactory::createParser(ECoverageFormat::QUORVANE_COMPACT_COVERAGE)
        ->parseCoverageReport(text, retriever);
}

/**
 * A compact report as a large file is read: decoded as it streams, its entries read on
 * worker threads in batches of half a kilobyte; a document that reader gives up on is read
 * whole again, as the parser does. Where the threaded reader takes the whole document, the
 * whole read must take it too and give the same registry.
 */
void runCompactParallel(std::string_view bytes) {
    expectingToolErrors([&] {
        using quorvane::foundation::io::FileSystemUtils;
        CoverageInfoRetriever retriever(true);
        bool done = false;
        {
            ByteArrayInputStream stream(bytes);
            auto reader = FileSystemUtils::streamReader(stream, quorvane::foundation::io::ETextEncoding::UTF_8);
            auto pieces = [&reader](std::string& text) { return reader.read(text); };
            done = quorvane::formats::compact::ParallelCompactReportReader::tryReadAndApply(pieces, retriever, 2, 512);
        }
        if (!done) {
            readCompactWhole(bytes, retriever);
            return;
        }
        CoverageInfoRetriever whole(true);
        try {
            readCompactWhole(bytes, whole);
        } catch (const Throwable& refused) {
            finding(std::string("the threaded reader took a document the whole read refuses: ") + refused.what());
        }
        if (contentOf(retriever) != contentOf(whole)) {
            finding("the threaded reader and the whole read give different registries");
        }
    });
}

// ---- the other inputs ------------------------------------------------------------------

/**
 * Line-range text: the set it names must come back from its own range text, and the
 * dense form of the set must hold the same lines.
 */
void runLineRanges(std::string_view bytes) {
    expectingToolErrors([&] {
        using quorvane::foundation::lines::LineRangeStringParser;
        std::string text = StringUtils::bytesToString(bytes);
        auto lines = LineRangeStringParser().parse(text);
        Ranges ranges = rangesOf(lines);
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            if (ranges[i].first > ranges[i].second || (i > 0 && ranges[i].first <= ranges[i - 1].second + 1)) {
                finding("ranges not ascending and apart");
            }
        }
        std::string written = rangeText(ranges);
        if (rangesOf(LineRangeStringParser().parse(written)) != ranges) {
            finding("range text does not read back as the same lines: " + written);
        }
        auto shrunk = lines.copy();
        shrunk.shrinkToFit();
        if (rangesOf(shrunk) != ranges) {
            finding("shrunk line set differs from the set");
        }
    });
}

/** A test's metadata.json, read by path as the testwise commands read it. */
void runMetadata(std::string_view bytes) {
    fs::path file = scratchFolder() / "metadata.json";
    writeScratchFile(file, bytes);
    expectingToolErrors([&] {
        using quorvane::cli::coverage::TestwiseCoverageReportGenerator;
        auto info = TestwiseCoverageReportGenerator::extractTestInfoFromMetadataJson(file);
        (void)info;
    });
}

quorvane::binarysize::map::MapFileInformation readMap(std::string_view bytes) {
    ByteArrayInputStream input(bytes);
    return quorvane::binarysize::map::MapFileParser(input, "fuzz.map").parse();
}

quorvane::binarysize::dwarf::DwarfSymbolResolver readDwarf(std::string_view bytes) {
    ByteArrayInputStream input(bytes);
    quorvane::binarysize::dwarf::DwarfSymbolCollector collector;
    quorvane::binarysize::dwarf::DwarfDumpParser(input, "fuzz.dwarfdump").parse(collector);
    return collector.finish();
}

void runMap(std::string_view bytes) {
    expectingToolErrors([&] { (void)readMap(bytes); });
}

void runDwarf(std::string_view bytes) {
    expectingToolErrors([&] { (void)readDwarf(bytes); });
}

/**
 * A map and its DWARF dump (split at the first separator byte) through symbol resolution:
 * every map symbol becomes the serialised entry the extract command writes.
 */
void runBinarySize(std::string_view bytes) {
    std::vector<std::string_view> files = splitFiles(bytes, 2);
    std::string_view map = files[0];
    std::string_view dwarf = files.size() > 1 ? files[1] : std::string_view();
    expectingToolErrors([&] {
        using quorvane::binarysize::NonCodeMetricsGenerator;
        auto resolver = readDwarf(dwarf);
        auto information = readMap(map);
        std::vector<std::string> prefixes = NonCodeMetricsGenerator::splitPrefixes(std::string("/src/,,"));
        const NonCodeMetricsGenerator::ContentWriter writeContent = [](const auto& found) {
            return quorvane::json::JsonUtils::serializeToJSON(found);
        };
        for (const auto& symbol : information.symbols()) {
            std::string element = quorvane::json::JsonUtils::serializeToJSON(
                NonCodeMetricsGenerator::createEntry(information, resolver, prefixes, "size", writeContent, symbol));
            (void)element;
        }
    });
}

/**
 * Argument files: the input is up to eight files (split at separator bytes), "a0" to "a7"
 * in one folder, which may name each other ("@a1"); the command line is "@a0" there.
 */
void runArgumentFile(std::string_view bytes) {
    constexpr std::size_t MOST_FILES = 8;
    std::vector<std::string_view> files = splitFiles(bytes, MOST_FILES);
    const fs::path& folder = scratchFolder();
    for (std::size_t i = 0; i < MOST_FILES; ++i) {
        std::string name = "a";
        name += std::to_string(i);
        fs::path file = folder / name;
        std::error_code ignored;
        fs::remove(file, ignored);
        if (i < files.size()) {
            writeScratchFile(file, files[i]);
        }
    }
    fs::path workingDirectory = fs::current_path();
    fs::current_path(folder);
    expectingToolErrors([&] {
        auto arguments = quorvane::cli::shell::ArgumentFileExpander::expand({"first", "@a0", "last"});
        if (arguments.empty() || arguments.front() != "first" || arguments.back() != "last") {
            finding("the arguments around the argument file were lost");
        }
    });
    fs::current_path(workingDirectory);
}

constexpr std::array ENTRIES = {
    FuzzEntry{"clover", &runReport<ECoverageFormat::CLOVER>},
    FuzzEntry{"cobertura", &runReport<ECoverageFormat::COBERTURA>},
    FuzzEntry{"compact", &runReport<ECoverageFormat::QUORVANE_COMPACT_COVERAGE>},
    FuzzEntry{"compact_parallel", &runCompactParallel},
    FuzzEntry{"ctc", &runReport<ECoverageFormat::CTC>},
    FuzzEntry{"gcov", &runReport<ECoverageFormat::GCOV>},
    FuzzEntry{"dotcover", &runReport<ECoverageFormat::DOT_COVER>},
    FuzzEntry{"golang", &runReport<ECoverageFormat::GOLANG_COVERAGE>},
    FuzzEntry{"iec", &runReport<ECoverageFormat::IEC_COVERAGE>},
    FuzzEntry{"jacoco", &runReport<ECoverageFormat::JACOCO>},
    FuzzEntry{"trace32", &runReport<ECoverageFormat::LAUTERBACH_TRACE32>},
    FuzzEntry{"lcov", &runReport<ECoverageFormat::LCOV>},
    FuzzEntry{"llvm", &runReport<ECoverageFormat::LLVM>},
    FuzzEntry{"simple", &runReport<ECoverageFormat::SIMPLE>},
    FuzzEntry{"vs", &runReport<ECoverageFormat::VS_COVERAGE>},
    FuzzEntry{"xcode", &runReport<ECoverageFormat::XCODE>},
    FuzzEntry{"jlink", &runReport<ECoverageFormat::JLINK_CSV>},
    FuzzEntry{"line_ranges", &runLineRanges},
    FuzzEntry{"metadata", &runMetadata},
    FuzzEntry{"map", &runMap},
    FuzzEntry{"dwarf", &runDwarf},
    FuzzEntry{"binary_size", &runBinarySize},
    FuzzEntry{"argument_file", &runArgumentFile},
};

}  // namespace

std::span<const FuzzEntry> fuzzEntries() {
    return ENTRIES;
}

const FuzzEntry* findFuzzEntry(std::string_view name) {
    auto found = std::find_if(ENTRIES.begin(), ENTRIES.end(), [&](const FuzzEntry& entry) { return entry.name == name; });
    return found == ENTRIES.end() ? nullptr : &*found;
}

}  // namespace quorvane::fuzz
