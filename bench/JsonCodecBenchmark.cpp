// Throughput of the shared JSON conventions on a large document of line-range records
// (the shape of a compact coverage report): about 100 MB, written to a string and read
// back through JsonUtils. Reported as bytes per second of JSON text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/io/OutputStream.hpp"
#include "json/JsonUtils.hpp"

namespace {

using quorvane::json::JsonUtils;
using quorvane::foundation::lines::CompactLines;

struct FileLines {
    std::string filePath;
    CompactLines fullyCoveredLines;
    std::optional<CompactLines> partiallyCoveredLines;
    std::optional<CompactLines> uncoveredLines;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<FileLines>("FileLines", "halvenot.bench")
            .withFields(field<&FileLines::filePath>("filePath"),
                        field<&FileLines::fullyCoveredLines>("fullyCoveredLines").asLineRanges(),
                        field<&FileLines::partiallyCoveredLines>("partiallyCoveredLines").asLineRanges(),
                        field<&FileLines::uncoveredLines>("uncoveredLines").asLineRanges());
    }
};

struct Report {
    int version = 1;
    std::vector<FileLines> coverage;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<Report>("Report", "halvenot.bench")
            .withFields(field<&Report::version>("version"), field<&Report::coverage>("coverage"));
    }
};

/** Runs of covered lines with gaps, as real reports have them. */
CompactLines randomLines(std::uint64_t& seed, int lastLine) {
    // Advances the caller's seed, so successive calls continue one fixed sequence. The shift keeps
    // the upper 31 bits, because the low bits of such a generator repeat after short periods, and
    // the result always fits an int. `bound` must be positive.
    auto next = [&seed](int bound) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(bound));
    };
    CompactLines lines;
    // Only the start of a run is checked against `lastLine`. A run can begin at 5999 and be 12
    // lines long, so a limit of 6000 can yield lines up to 6010.
    for (int line = 1 + next(10); line < lastLine;) {
        int run = 1 + next(12);
        lines.addRange(line, line + run - 1);
        line += run + 1 + next(15);
    }
    return lines;
}

// Built on first use and then shared by the benchmarks, which call this before their timed loops
// so that the generation is not measured.
const Report& report() {
    static const Report generated = [] {
        Report r;
        std::uint64_t seed = 42;
        std::size_t bytes = 0;
        for (int file = 0; bytes < 100'000'000; ++file) {
            // The braces evaluate their values from left to right, so the three sets take
            // consecutive parts of the random sequence and differ from each other.
            FileLines lines{"src/module" + std::to_string(file % 97) + "/component/File" + std::to_string(file) + ".cpp",
                            randomLines(seed, 6000), randomLines(seed, 3000), randomLines(seed, 6000)};
            // The record is serialized once just to learn its size, which has to happen before it
            // is moved into the report.
            bytes += JsonUtils::serializeToJSON(lines).size();
            r.coverage.push_back(std::move(lines));
        }
        return r;
    }();
    return generated;
}

// Holds the document for the reading benchmarks. The first call may also build the report, so it
// too belongs before the timed loop.
const std::string& text() {
    static const std::string written = JsonUtils::serializeToJSON(report());
    return written;
}

void BM_WriteLineRangeRecords(benchmark::State& state) {
    const Report& r = report();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string json = JsonUtils::serializeToJSON(r);
        // The report is constant, so the size from the last pass stands for all of them when the
        // total is computed below.
        size = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

/** Counts what it is given and keeps nothing, like a file sink without the disk. */
class CountingSink : public quorvane::foundation::io::OutputStream {
public:
    // Adds up the lengths of however many pieces the writer delivers, without looking at the text.
    void write(std::string_view bytes) override { size += bytes.size(); }
    std::size_t size = 0;
};

void BM_WriteLineRangeRecordsToSink(benchmark::State& state) {
    const Report& r = report();
    std::size_t size = 0;
    for (auto _ : state) {
        // A new sink for each pass starts at 0; a shared one would add the passes together.
        CountingSink sink;
        JsonUtils::getObjectMapper().writeValue(sink, r);
        size = sink.size;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void BM_ReadLineRangeRecords(benchmark::State& state) {
    const std::string& json = text();
    for (auto _ : state) {
        // The result is destroyed at the end of each pass, so releasing the parsed records is part
        // of the measured time.
        auto read = JsonUtils::deserializeFromJson<Report>(json);
        benchmark::DoNotOptimize(read->coverage.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
    state.counters["MB"] = static_cast<double>(json.size()) / 1e6;
}

/** The same document pulled through a character stream, as large report files are read. */
void BM_ReadLineRangeRecordsFromStream(benchmark::State& state) {
    const std::string& json = text();
    for (auto _ : state) {
        quorvane::json::StringInputSource source(json);
        auto read = JsonUtils::deserializeFromJson<Report>(source);
        benchmark::DoNotOptimize(read->coverage.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
    state.counters["MB"] = static_cast<double>(json.size()) / 1e6;
}

/** A small record of the size binary-size extraction writes once per symbol. */
struct SymbolRecord {
    std::uint64_t offset;
    std::uint64_t address;
    std::string name;
    std::string file;
    std::uint64_t line;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<SymbolRecord>("SymbolRecord", "halvenot.bench")
            .withFields(field<&SymbolRecord::offset>("offset"), field<&SymbolRecord::address>("address"),
                        field<&SymbolRecord::name>("name"), field<&SymbolRecord::file>("file"),
                        field<&SymbolRecord::line>("line"));
    }
};

/** Many small records, each serialised to a string of its own. */
void BM_WriteSmallRecords(benchmark::State& state) {
    std::vector<SymbolRecord> records;
    for (std::uint64_t i = 0; i < 100000; ++i) {
        records.push_back({0x1000 + i * 0x13, 0x100000000 + i * 0x40, "function" + std::to_string(i),
                           "/src/project/module" + std::to_string(i / 500) + "/source.cpp", 200 + i % 500});
    }
    std::size_t size = 0;
    for (auto _ : state) {
        size = 0;
        for (const SymbolRecord& record : records) {
            std::string json = JsonUtils::serializeToJSON(record);
            size += json.size();
            benchmark::DoNotOptimize(json.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
}

BENCHMARK(BM_WriteLineRangeRecords)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteLineRangeRecordsToSink)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteSmallRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLineRangeRecords)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadLineRangeRecordsFromStream)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
