#include "build/cli/coverage/parser/CompactCoverageConverter.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvane::build::cli::coverage::parser {

namespace {

using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
using halvenot::engine::sourcecode::coverage::LineCoverageInfo;
using halvenot::engine::sourcecode::coverage::ProbeCoverageInfo;
using CompactCoverageFileInfo = CompactCoverageConverter::CompactCoverageFileInfo;
using PathCoverage = CompactCoverageConverter::PathCoverage;

/**
 * The UTF-16 code unit order of two valid UTF-8 texts, from their first differing byte:
 * UTF-8 bytes order as code points do, except that the lead bytes of U+E000 to U+FFFF
 * (EE, EF) must sort above those of the supplementary planes (F0 to F4), which UTF-16
 * writes as surrogates below U+E000. Lifting EE and EF above F4 at that one byte settles
 * it, so the common prefix is a plain memory comparison.
 */
bool precedesInUtf16(const std::string& left, const std::string& right) {
    std::size_t common = std::min(left.size(), right.size());
    const auto* a = reinterpret_cast<const unsigned char*>(left.data());
    const auto* b = reinterpret_cast<const unsigned char*>(right.data());
    std::size_t i = 0;
    while (i + 8 <= common) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            break;
        }
        i += 8;
    }
    for (; i < common; ++i) {
        if (a[i] != b[i]) {
            auto key = [](unsigned char byte) { return byte == 0xEE || byte == 0xEF ? byte + 7 : byte; };
            return key(a[i]) < key(b[i]);
        }
    }
    return left.size() < right.size();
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

/** The paths the report keeps, each looked up once, in UTF-16 order. */
std::vector<PathCoverage> reportedPaths(CoverageInfoRetriever& retriever, bool includeUncoveredLines) {
    auto& lineTable = retriever.getAllLineCoverage();
    auto& probeTable = retriever.getAllProbeCoverage();
    std::vector<PathCoverage> paths;
    paths.reserve(lineTable.size() + probeTable.size());
    auto add = [&](const std::string& path, LineCoverageInfo* lines, ProbeCoverageInfo* probes) {
        if (includeUncoveredLines || hasCoverage(lines, probes)) {
            paths.push_back({&path, lines, probes});
        }
    };
    for (auto& [path, lines] : lineTable) {
        add(path, &lines, probeTable.empty() ? nullptr : probeTable.find(path));
    }
    for (auto& [path, probes] : probeTable) {
        if (!lineTable.contains(path)) {
            add(path, nullptr, &probes);
        }
    }
    paths.shrink_to_fit();
    std::sort(paths.begin(), paths.end(),
              [](const PathCoverage& left, const PathCoverage& right) { return precedesInUtf16(*left.path, *right.path); });
    return paths;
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

CompactCoverageFileInfo CompactCoverageConverter::ReportStream::Entries::const_iterator::operator*() const {
    return takeFileInfo(*at_->path, at_->lines, at_->probes, includeUncoveredLines_);
}

reportparser::model::QuorvaneCompactCoverageReport CompactCoverageConverter::convertToCompactReport(
    CoverageInfoRetriever&& retriever, bool includeUncoveredLines) {
    std::vector<PathCoverage> paths = reportedPaths(retriever, includeUncoveredLines);
    QuorvaneCompactCoverageReport::Entries fileInfos;
    fileInfos.reserve(paths.size());
    for (const PathCoverage& entry : paths) {
        fileInfos.emplace_back(takeFileInfo(*entry.path, entry.lines, entry.probes, includeUncoveredLines));
    }
    return QuorvaneCompactCoverageReport(1, std::move(fileInfos));
}

CompactCoverageConverter::ReportStream CompactCoverageConverter::streamCompactReport(CoverageInfoRetriever& retriever,
                                                                                     bool includeUncoveredLines) {
    ReportStream report;
    report.fileCoverageInfos_.paths_ = reportedPaths(retriever, includeUncoveredLines);
    report.fileCoverageInfos_.includeUncoveredLines_ = includeUncoveredLines;
    return report;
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
