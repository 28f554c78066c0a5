#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "build/cli/binarysize/NonCodeMetricsFileWriter.hpp"
#include "build/cli/binarysize/dwarf/DwarfSymbolResolver.hpp"
#include "build/cli/binarysize/map/MapFileInformation.hpp"
#include "build/cli/commandline/ICommand.hpp"

namespace quorvane::build::cli::binarysize::commands {

/**
 * `binarysize extract`: attributes the size of every symbol of a linker map to its source
 * file and name, taken from a DWARF dump, and writes a non-code metrics report. Both
 * inputs are read in one streaming pass each (a regular map file while the dump is read,
 * otherwise after it); what the run keeps is the resolver's address table and the map's
 * symbols. The output is written entry by entry, the entries made on a few worker threads,
 * and appears only when complete; its folder is not created.
 */
class ExtractBinarySizeCommand : public commandline::ICommand {
public:
    std::string mapFilePath;
    std::string dwarfFilePath;
    std::optional<std::string> stripPrefixes;
    std::string metricId = "size";
    std::string outputFilePath;

    void declareOptions(commandline::CommandOptions& options) override;
    int call() override;

    /** Reads the dump and collects its symbols; the file is closed on every path. */
    static dwarf::DwarfSymbolResolver parseDwarfReport(const std::filesystem::path& dwarfFile);

    /** Reads the map; the file is closed on every path. */
    static map::MapFileInformation parseMapFile(const std::filesystem::path& mapFile);

private:
    /** The entries of all map symbols, in map order, as NonCodeMetricsGenerator::generate makes them. */
    void writeEntries(const map::MapFileInformation& mapInformation, const dwarf::DwarfSymbolResolver& resolver,
                      const std::vector<std::string>& prefixes, NonCodeMetricsFileWriter& writer) const;
};

}  // namespace quorvane::build::cli::binarysize::commands
