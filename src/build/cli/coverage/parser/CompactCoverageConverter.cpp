/*
 * Converts a coverage registry into the compact report in two passes. The first collects pointers
 * to the data of every path and sorts them, the second filters the paths and moves their line sets
 * into report entries. The line and probe tables must keep their entries throughout, because the
 * sorted list points into them. The filter has to look at a path before its entry is built, since
 * building it empties the line sets that the filter reads.
 */
#include "build/cli/coverage/parser/CompactCoverageConverter.hpp"

#include <algorithm>
#include <vector>

#include "lib/commons/string/UnicodeUtils.hpp"

namespace quorvane::build::cli::coverage::parser {

namespace {

using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
using halvenot::engine::sourcecode::coverage::LineCoverageInfo;
using halvenot::engine::sourcecode::coverage::ProbeCoverageInfo;
using halvenot::lib::commons::string::UnicodeUtils;
using CompactCoverageFileInfo = reportparser::model::QuorvaneCompactCoverageReport::CompactCoverageFileInfo;

/** One path with what the registry holds for it. */
struct PathCoverage {
    const std::string* path;
    LineCoverageInfo* lines;    // none for a path known through probes only
    ProbeCoverageInfo* probes;  // none for a path without probes
    // An offset rather than a view, because the key text may move in memory while it still grows.
    std::size_t keyStart;       // its sort key in the key text
    std::size_t keyLength;
};

/**
 * Every path of both tables once, looked up once, in UTF-16 order. The paths are sorted
 * by keys kept side by side in one text, compared bytewise: for many paths that is far
 * quicker than decoding scattered strings at every comparison.
 */
std::vector<PathCoverage> sortedPaths(CoverageInfoRetriever& retriever) {
    auto& lineTable = retriever.getAllLineCoverage();
    auto& probeTable = retriever.getAllProbeCoverage();
    std::vector<PathCoverage> paths;
    // The sum is an upper bound: a path present in both tables is counted twice here but added
    // once.
    paths.reserve(lineTable.size() + probeTable.size());
    std::string keys;
    auto add = [&](const std::string& path, LineCoverageInfo* lines, ProbeCoverageInfo* probes) {
        std::size_t start = keys.size();
        // Plain UTF-8 order would differ from UTF-16 order: U+FF01 starts with byte EF and U+1F600
        // with F0, yet in UTF-16 the unit FF01 sorts after D83D.
        UnicodeUtils::appendUtf16OrderKey(keys, path);
        // The path's byte count serves as the key length, so this relies on a key being exactly as
        // long as its path.
        paths.push_back({&path, lines, probes, start, path.size()});
    };
    for (auto& [path, lines] : lineTable) {
        add(path, &lines, probeTable.find(path));
    }
    // Paths with line coverage were added above together with their probes, so only those known
    // through probes alone are left. Without the check a path in both tables would appear twice in
    // the report.
    for (auto& [path, probes] : probeTable) {
        if (!lineTable.contains(path)) {
            add(path, nullptr, &probes);
        }
    }
    // Taken only after the last key was appended, as growing the text would invalidate the view.
    std::string_view keyText = keys;
    std::sort(paths.begin(), paths.end(), [keyText](const PathCoverage& left, const PathCoverage& right) {
        return keyText.substr(left.keyStart, left.keyLength) < keyText.substr(right.keyStart, right.keyLength);
    });
    return paths;
}

bool hasCoverage(const LineCoverageInfo* lines, const ProbeCoverageInfo* probes) {
    // Emptiness rather than the covered-line count: a count of 2^31 lines overflows.
    if (lines != nullptr &&
        (!lines->getFullyCoveredLines().isEmpty() || !lines->getPartiallyCoveredLines().isEmpty())) {
        return true;
    }
    // An existing but empty probe list does not count as coverage.
    return probes != nullptr && !probes->getProbes().empty();
}

CompactCoverageFileInfo takeFileInfo(const std::string& path, LineCoverageInfo* lines, const ProbeCoverageInfo* probes,
                                     bool includeUncoveredLines) {
    // Stands in for a path without line coverage, so the moves below need no null checks and yield
    // empty sets.
    LineCoverageInfo noLines;
    LineCoverageInfo& source = lines != nullptr ? *lines : noLines;
    // Absent and empty differ: without the option the set stays absent, with it a path that has no
    // uncovered lines gets an empty set.
    std::optional<CompactCoverageFileInfo::CompactLines> uncovered;
    if (includeUncoveredLines) {
        uncovered = std::move(source.getUncoveredLines());
    }
    std::optional<CompactCoverageFileInfo::Probes> probeList;
    if (probes != nullptr) {
        probeList = probes->getProbes().wrapped();
    }
    return CompactCoverageFileInfo(path, std::move(source.getFullyCoveredLines()),
                                   std::move(source.getPartiallyCoveredLines()), std::move(uncovered),
                                   std::move(probeList));
}

}  // namespace

reportparser::model::QuorvaneCompactCoverageReport CompactCoverageConverter::convertToCompactReport(
    CoverageInfoRetriever&& retriever, bool includeUncoveredLines) {
    std::vector<PathCoverage> paths = sortedPaths(retriever);
    QuorvaneCompactCoverageReport::Entries fileInfos;
    fileInfos.reserve(paths.size());
    for (const PathCoverage& entry : paths) {
        // A path with nothing but uncovered lines passes only when those lines were asked for.
        if (includeUncoveredLines || hasCoverage(entry.lines, entry.probes)) {
            fileInfos.emplace_back(takeFileInfo(*entry.path, entry.lines, entry.probes, includeUncoveredLines));
        }
    }
    return QuorvaneCompactCoverageReport(1, std::move(fileInfos));
}

CompactCoverageFileInfo CompactCoverageConverter::createFileInfo(const std::string& path,
                                                                 CoverageInfoRetriever& retriever,
                                                                 bool includeUncoveredLines) {
    // A path found in neither table still gets an entry, with empty line sets and no probe list.
    return takeFileInfo(path, retriever.getAllLineCoverage().find(path), retriever.getAllProbeCoverage().find(path),
                        includeUncoveredLines);
}

bool CompactCoverageConverter::hasCoverageInformation(const CoverageInfoRetriever& retriever,
                                                      const std::string& path) {
    return hasCoverage(retriever.getAllLineCoverage().find(path), retriever.getAllProbeCoverage().find(path));
}

}  // namespace quorvane::build::cli::coverage::parser
