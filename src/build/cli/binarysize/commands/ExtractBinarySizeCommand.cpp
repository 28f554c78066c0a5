#include "build/cli/binarysize/commands/ExtractBinarySizeCommand.hpp"

#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "build/cli/OutputPathCheck.hpp"
#include "build/cli/binarysize/NonCodeMetricsFileWriter.hpp"
#include "build/cli/binarysize/NonCodeMetricsGenerator.hpp"
#include "build/cli/binarysize/dwarf/DwarfDumpParser.hpp"
#include "build/cli/binarysize/dwarf/DwarfSymbolCollector.hpp"
#include "build/cli/binarysize/map/MapFileParser.hpp"
#include "build/cli/commandline/CommandOptions.hpp"
#include "lib/commons/concurrent/OrderedBatches.hpp"
#include "lib/commons/io/FileInputStream.hpp"

namespace quorvane::build::cli::binarysize::commands {

namespace fs = std::filesystem;

namespace {
/** Declared once: the output check names the option in its messages. */
constexpr const char* OUTPUT_OPTION = "-o,--output";
/** Map symbols per batch of entries made on a worker thread. */
constexpr std::size_t BATCH_SYMBOLS = 4096;
}  // namespace

using halvenot::lib::commons::concurrent::OrderedBatches;
using halvenot::lib::commons::io::FileInputStream;

void ExtractBinarySizeCommand::declareOptions(commandline::CommandOptions& options) {
    options.text("-m,--map", mapFilePath, "Path of the linker map file.", {.label = "<mapPathName>", .required = true})
        .text("-d,--dwarf", dwarfFilePath, "Path of the .dwarfdump file containing the debug-info section.",
              {.label = "<dwarfPathName>", .required = true})
        .text("-p,--strip-prefixes", stripPrefixes,
              "Comma-separated list of prefixes to strip from the source file paths.", {.label = "<stripPrefixes>"})
        .text("-t,--metric", metricId, "ID of the size metric, default is 'size'.", {.label = "<metricId>"})
        .text(OUTPUT_OPTION, outputFilePath, "Path of the output file in JSON format.",
              {.label = "<outputPathName>", .required = true});
}

int ExtractBinarySizeCommand::call() {
    fs::path outputFile = outputFilePath;
    if (OutputPathCheck::refuseUnusableOutput(outputFile, OUTPUT_OPTION)) {
        return 1;
    }
    // A regular map file is read on a thread of its own while the dump is read; any other
    // kind (a FIFO, say) only after the dump, so that a failing dump never waits on it.
    // Either way the dump's failure is the one reported.
    std::error_code ignored;
    std::future<map::MapFileInformation> mapRead;
    if (fs::is_regular_file(mapFilePath, ignored)) {
        mapRead = OrderedBatches::onThread([this] { return parseMapFile(mapFilePath); });
    }
    dwarf::DwarfSymbolResolver resolver = parseDwarfReport(dwarfFilePath);
    map::MapFileInformation mapInformation = mapRead.valid() ? mapRead.get() : parseMapFile(mapFilePath);
    std::vector<std::string> prefixes = NonCodeMetricsGenerator::splitPrefixes(stripPrefixes);
    NonCodeMetricsFileWriter writer(outputFile);
    writeEntries(mapInformation, resolver, prefixes, writer);
    writer.commit();
    return 0;
}

void ExtractBinarySizeCommand::writeEntries(const map::MapFileInformation& mapInformation,
                                            const dwarf::DwarfSymbolResolver& resolver,
                                            const std::vector<std::string>& prefixes,
                                            NonCodeMetricsFileWriter& writer) const {
    // Entries are made and serialised in batches on worker threads, a few batches ahead,
    // and written here in map order.
    const auto& symbols = mapInformation.symbols();
    auto serializeBatch = [&](std::size_t begin, std::size_t end) {
        std::vector<std::string> elements;
        elements.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            elements.push_back(NonCodeMetricsFileWriter::serialize(
                NonCodeMetricsGenerator::createEntry(mapInformation, resolver, prefixes, metricId, symbols[i])));
        }
        return elements;
    };
    OrderedBatches::run(symbols.size(), BATCH_SYMBOLS, serializeBatch, [&](std::vector<std::string>&& elements) {
        for (const std::string& element : elements) {
            writer.writeSerialized(element);
        }
    });
}

dwarf::DwarfSymbolResolver ExtractBinarySizeCommand::parseDwarfReport(const fs::path& dwarfFile) {
    FileInputStream input(dwarfFile);
    dwarf::DwarfSymbolCollector collector;
    // The parser pushes what it reads into the collector, so finish must wait until parse has
    // returned.
    dwarf::DwarfDumpParser(input, dwarfFile.string()).parse(collector);
    return collector.finish();
}

map::MapFileInformation ExtractBinarySizeCommand::parseMapFile(const fs::path& mapFile) {
    FileInputStream input(mapFile);
    return map::MapFileParser(input, mapFile.string()).parse();
}

}  // namespace quorvane::build::cli::binarysize::commands
