#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "binarysize/dwarf/DwarfSymbolResolver.hpp"
#include "binarysize/map/MapFileInformation.hpp"
#include "cli/shell/ICommand.hpp"

namespace quorvane::cli::binarysize {

/**
 * `binarysize extract`: attributes the size of every symbol of a linker map to its source
 * file and name, taken from a DWARF dump, and writes a non-code metrics report. Both
 * inputs are read in one streaming pass each (a regular map file while the dump is read,
 * otherwise after it); what the run keeps is the resolver's address table and the map's
 * symbols. The output is written entry by entry, the entries made on a few worker threads,
 * and appears only when complete; its folder is not created, and a missing one stops the
 * run before any input is read.
 */
class ExtractBinarySizeCommand : public quorvane::cli::shell::ICommand {
public:
    std::string mapFilePath;
    std::string dwarfFilePath;
    std::optional<std::string> stripPrefixes;
    std::string metricId = "size";
    std::string outputFilePath;

    void declareOptions(quorvane::cli::shell::CommandOptions& options) override;
    int call() override;

    /** Reads the dump and collects its symbols; the file is closed on every path. */
    static quorvane::binarysize::dwarf::DwarfSymbolResolver parseDwarfReport(const std::filesystem::path& dwarfFile);
    /** Warns on standard error when no symbol of the map has a size: the metrics would be empty. */
    void warnWithoutSizedSymbols(const quorvane::binarysize::map::MapFileInformation& mapInformation) const;

    /** Reads the map; the file is closed on every path. */
    static quorvane::binarysize::map::MapFileInformation parseMapFile(const std::filesystem::path& mapFile);
};

}  // namespace quorvane::cli::binarysize
