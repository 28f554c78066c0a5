#include "build/cli/binarysize/commands/ExtractBinarySizeCommand.hpp"

#include "build/cli/OutputPathCheck.hpp"
#include "build/cli/binarysize/NonCodeMetricsFileWriter.hpp"
#include "build/cli/binarysize/NonCodeMetricsGenerator.hpp"
#include "build/cli/binarysize/dwarf/DwarfDumpParser.hpp"
#include "build/cli/binarysize/dwarf/DwarfSymbolCollector.hpp"
#include "build/cli/binarysize/map/MapFileParser.hpp"
#include "build/cli/commandline/CommandOptions.hpp"
#include "lib/commons/io/FileInputStream.hpp"

namespace quorvane::build::cli::binarysize::commands {

namespace fs = std::filesystem;

namespace {
/** Declared once: the output check names the option in its messages. */
constexpr const char* OUTPUT_OPTION = "-o,--output";
}  // namespace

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
    dwarf::DwarfSymbolResolver resolver = parseDwarfReport(dwarfFilePath);
    map::MapFileInformation mapInformation = parseMapFile(mapFilePath);
    std::vector<std::string> prefixes = NonCodeMetricsGenerator::splitPrefixes(stripPrefixes);
    NonCodeMetricsFileWriter writer(outputFile);
    NonCodeMetricsGenerator::generate(mapInformation, resolver, prefixes, metricId,
                                      [&writer](const NonCodeMetricsEntry& entry) { writer.write(entry); });
    writer.commit();
    return 0;
}

dwarf::DwarfSymbolResolver ExtractBinarySizeCommand::parseDwarfReport(const fs::path& dwarfFile) {
    FileInputStream input(dwarfFile);
    dwarf::DwarfSymbolCollector collector;
    dwarf::DwarfDumpParser(input, dwarfFile.string()).parse(collector);
    return collector.finish();
}

map::MapFileInformation ExtractBinarySizeCommand::parseMapFile(const fs::path& mapFile) {
    FileInputStream input(mapFile);
    return map::MapFileParser(input, mapFile.string()).parse();
}

}  // namespace quorvane::build::cli::binarysize::commands
