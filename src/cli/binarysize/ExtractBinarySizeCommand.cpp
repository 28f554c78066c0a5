#include "cli/binarysize/ExtractBinarySizeCommand.hpp"

#include <algorithm>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "binarysize/NonCodeMetricsGenerator.hpp"
#include "binarysize/dwarf/DwarfDumpParser.hpp"
#include "binarysize/dwarf/DwarfSymbolCollector.hpp"
#include "binarysize/map/MapFileParser.hpp"
#include "cli/binarysize/NonCodeMetricsFileWriter.hpp"
#include "cli/logging/UserLogUtils.hpp"
#include "cli/shell/CommandOptions.hpp"
#include "cli/shell/OutputPathCheck.hpp"
#include "foundation/concurrency/OrderedBatches.hpp"
#include "foundation/io/FileInputStream.hpp"
#include "json/JsonUtils.hpp"

namespace quorvane::cli::binarysize {

using quorvane::cli::shell::OutputPathCheck;
using quorvane::binarysize::NonCodeMetricsGenerator;

namespace fs = std::filesystem;

namespace {
/** Declared once: the output check names the option in its messages. */
constexpr const char* OUTPUT_OPTION = "-o,--output";
}  // namespace

using quorvane::foundation::concurrency::OrderedBatches;
using quorvane::foundation::io::FileInputStream;

void ExtractBinarySizeCommand::declareOptions(quorvane::cli::shell::CommandOptions& options) {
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
    // The folder is not created for this command's output: a missing one is said before
    // the inputs, which may take long to read, are opened.
    if (OutputPathCheck::refuseUnusableOutput(outputFile, OUTPUT_OPTION) ||
        OutputPathCheck::refuseMissingFolder(outputFile)) {
        return 1;
    }
    // A regular map file is read on a thread of its own while the dump is read; any other
    // kind (a FIFO, say) only after the dump, so that a failing dump never waits on it.
    // Either way the dump's failure is the one reported.
    std::error_code ignored;
    std::future<quorvane::binarysize::map::MapFileInformation> mapRead;
    if (fs::is_regular_file(mapFilePath, ignored)) {
        mapRead = OrderedBatches::onThread([this] { return parseMapFile(mapFilePath); });
    }
    quorvane::binarysize::dwarf::DwarfSymbolResolver resolver = parseDwarfReport(dwarfFilePath);
    quorvane::binarysize::map::MapFileInformation mapInformation = mapRead.valid() ? mapRead.get() : parseMapFile(mapFilePath);
    warnWithoutSizedSymbols(mapInformation);
    std::vector<std::string> prefixes = NonCodeMetricsGenerator::splitPrefixes(stripPrefixes);
    // The entries of all map symbols, in map order, as NonCodeMetricsGenerator::generate makes them.
    const auto& symbols = mapInformation.symbols();
    const NonCodeMetricsGenerator::ContentWriter writeContent = [](const auto& symbol) {
        return quorvane::json::JsonUtils::serializeToJSON(symbol);
    };
    NonCodeMetricsFileWriter::writeNonCodeMetricsToJsonFile(outputFile, symbols.size(), [&](std::size_t i) {
        return NonCodeMetricsGenerator::createEntry(mapInformation, resolver, prefixes, metricId, writeContent,
                                                    symbols[i]);
    });
    return 0;
}

void ExtractBinarySizeCommand::warnWithoutSizedSymbols(
    const quorvane::binarysize::map::MapFileInformation& mapInformation) const {
    const auto& symbols = mapInformation.symbols();
    bool anySize = std::any_of(symbols.begin(), symbols.end(), [](const auto& symbol) { return symbol.size() > 0; });
    if (!anySize) {
        // A map of another layout (an ld64.lld-14 map has no Size column) gives no sizes: the
        // result is empty, and the user is told why.
        quorvane::cli::logging::UserLogUtils::notifyErrorWithoutStackTrace(
            "No symbol with a size found in " + mapFilePath + ": it may not be a linker map file with a Size column.");
    }
}

quorvane::binarysize::dwarf::DwarfSymbolResolver ExtractBinarySizeCommand::parseDwarfReport(const fs::path& dwarfFile) {
    FileInputStream input(dwarfFile);
    quorvane::binarysize::dwarf::DwarfSymbolCollector collector;
    quorvane::binarysize::dwarf::DwarfDumpParser(input, dwarfFile.string()).parse(collector);
    return collector.finish();
}

quorvane::binarysize::map::MapFileInformation ExtractBinarySizeCommand::parseMapFile(const fs::path& mapFile) {
    FileInputStream input(mapFile);
    return quorvane::binarysize::map::MapFileParser(input, mapFile.string()).parse();
}

}  // namespace quorvane::cli::binarysize
