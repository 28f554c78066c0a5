#include "binarysize/NonCodeMetricsGenerator.hpp"

namespace quorvane::binarysize {

void NonCodeMetricsGenerator::generate(const quorvane::binarysize::map::MapFileInformation& mapInformation,
                                       const quorvane::binarysize::dwarf::DwarfSymbolResolver& resolver,
                                       const std::vector<std::string>& prefixes, std::string_view metricId,
                                       const ContentWriter& writeContent, const EntryConsumer& consumer) {
    for (const quorvane::binarysize::map::MapSymbolEntry& symbol : mapInformation.symbols()) {
        consumer(createEntry(mapInformation, resolver, prefixes, metricId, writeContent, symbol));
    }
}

NonCodeMetricsEntry NonCodeMetricsGenerator::createEntry(const quorvane::binarysize::map::MapFileInformation& mapInformation,
                                                         const quorvane::binarysize::dwarf::DwarfSymbolResolver& resolver,
                                                         const std::vector<std::string>& prefixes,
                                                         std::string_view metricId, const ContentWriter& writeContent,
                                                         const quorvane::binarysize::map::MapSymbolEntry& symbol) {
    std::optional<std::string> content;
    std::string sourceFile;
    std::string name;
    if (auto found = resolver.resolve(symbol.address())) {
        content = writeContent(*found);
        sourceFile = found->file();
        name = found->name();
    } else {
        const quorvane::binarysize::map::MapObjectFile* objectFile = mapInformation.findObjectFile(symbol.fileId());
        sourceFile = objectFile != nullptr ? objectFile->filePath() : std::string();
        name = symbol.name();
    }
    std::string path = createNonCodeMetricPath(mapInformation.architecture(), stripPrefixes(sourceFile, prefixes),
                                               symbol.section(), name);
    return NonCodeMetricsEntry(std::move(path), std::move(content), {{std::string(metricId), symbol.size()}});
}

std::string NonCodeMetricsGenerator::createNonCodeMetricPath(const std::optional<std::string>& architecture,
                                                             std::string_view sourceFile,
                                                             const quorvane::binarysize::map::MapSectionEntry* section,
                                                             std::string_view name) {
    std::string path = architecture.value_or("null");
    path += '/';
    if (section != nullptr) {
        path += section->segment();
        path += '/';
        path += section->section();
    } else {
        path += "<<dead>>";
    }
    path += sourceFile;
    path += '/';
    path += name;
    return path;
}

std::string_view NonCodeMetricsGenerator::stripPrefixes(std::string_view sourceFile,
                                                        const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        if (sourceFile.starts_with(prefix)) {
            return sourceFile.substr(prefix.size());
        }
    }
    return sourceFile;
}

std::vector<std::string> NonCodeMetricsGenerator::splitPrefixes(const std::optional<std::string>& option) {
    std::vector<std::string> prefixes;
    if (!option) {
        return prefixes;
    }
    std::string_view rest = *option;
    while (true) {
        std::size_t comma = rest.find(',');
        prefixes.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    // Empty pieces at the end are dropped, but a text without any comma is its own prefix, empty or not.
    while (prefixes.size() > 1 && prefixes.back().empty()) {
        prefixes.pop_back();
    }
    if (prefixes.size() == 1 && prefixes.front().empty() && !option->empty()) {
        prefixes.clear();
    }
    return prefixes;
}

}  // namespace quorvane::binarysize
