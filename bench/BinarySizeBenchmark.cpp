// Binary-size extraction at program scale: a generated map of a million symbols with a
// matching plain DWARF dump of about a gigabyte, written once into the temporary folder.
#include <benchmark/benchmark.h>

#include "BinarySizeInputs.hpp"
#include "binarysize/dwarf/DwarfDumpParser.hpp"
#include "binarysize/dwarf/DwarfSymbolCollector.hpp"
#include "binarysize/map/MapFileParser.hpp"
#include "foundation/io/FileInputStream.hpp"

namespace {

using quorvane::foundation::io::FileInputStream;
using quorvane::binarysize::dwarf::DwarfDumpParser;
using quorvane::binarysize::dwarf::DwarfSymbolCollector;
using quorvane::binarysize::map::MapFileParser;

const quorvane::bench::BinarySizeInputs& inputs() {
    static const auto generated =
        quorvane::bench::generateBinarySizeInputs(std::filesystem::temp_directory_path() / "quorvane-bench-binarysize",
                                                  1000000);
    return generated;
}

/** Both parsers and the symbol resolution in one process, without the output. */
void parseMapAndDwarfDumpOfAMillionSymbols(benchmark::State& state) {
    const auto& files = inputs();
    for (auto _ : state) {
        FileInputStream dump(files.dwarfFile);
        DwarfSymbolCollector collector;
        DwarfDumpParser(dump, files.dwarfFile.string()).parse(collector);
        auto resolver = collector.finish();
        FileInputStream mapInput(files.mapFile);
        auto map = MapFileParser(mapInput, files.mapFile.string()).parse();
        state.counters["dwarfSymbols"] = static_cast<double>(resolver.symbolCount());
        state.counters["mapSymbols"] = static_cast<double>(map.symbols().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.bytes));
}
BENCHMARK(parseMapAndDwarfDumpOfAMillionSymbols)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

/** The map alone, the smaller of the two inputs. */
void parseMapOfAMillionSymbols(benchmark::State& state) {
    const auto& files = inputs();
    for (auto _ : state) {
        FileInputStream mapInput(files.mapFile);
        auto map = MapFileParser(mapInput, files.mapFile.string()).parse();
        state.counters["mapSymbols"] = static_cast<double>(map.symbols().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(files.mapFile)));
}
BENCHMARK(parseMapOfAMillionSymbols)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
