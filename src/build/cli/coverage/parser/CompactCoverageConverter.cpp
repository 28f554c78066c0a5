#include "build/cli/coverage/parser/CompactCoverageConverter.hpp"

#include <algorithm>
#include <vector>

#include "lib/commons/string/UnicodeUtils.hpp"

namespace quorvane::build::cli::coverage::parser {

namespace {

using halvenot::engine::sourcecode::coverage::LineCoverageInfo;
using halvenot::engine::sourcecode::coverage::ProbeCoverageInfo;
using halvenot::lib::commons::string::UnicodeUtils;
using CompactCoverageFileInfo = reportparser::model::QuorvaneCompactCoverageReport::CompactCoverageFileInfo;

std::vector<const std::string*> sortedPaths(const halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever) {
    std::vector<const std::string*> paths;
    paths.reserve(retriever.getAllLineCoverage().size() + retriever.getAllProbeCoverage().size());
    for (const auto& entry : retriever.getAllLineCoverage()) {
        paths.push_back(&entry.first);
    }
    for (const auto& entry : retriever.getAllProbeCoverage()) {
        if (!retriever.getAllLineCoverage().contains(entry.first)) {
            paths.push_back(&entry.first);
        }
    }
    std::sort(paths.begin(), paths.end(), [](const std::string* left, const std::string* right) {
        return UnicodeUtils::compareUtf16(*left, *right) < 0;
    });
    return paths;
}

}  // namespace

reportparser::model::QuorvaneCompactCoverageReport CompactCoverageConverter::convertToCompactReport(
    const CoverageInfoRetriever& retriever, bool includeUncoveredLines) {
    std::vector<CompactCoverageFileInfo> fileInfos;
    for (const std::string* path : sortedPaths(retriever)) {
        if (includeUncoveredLines || hasCoverageInformation(retriever, *path)) {
            fileInfos.push_back(createFileInfo(*path, retriever, includeUncoveredLines));
        }
    }
    return QuorvaneCompactCoverageReport(1, std::move(fileInfos));
}

CompactCoverageFileInfo CompactCoverageConverter::createFileInfo(const std::string& path,
                                                                 const CoverageInfoRetriever& retriever,
                                                                 bool includeUncoveredLines) {
    static const LineCoverageInfo NO_LINES;
    static const ProbeCoverageInfo NO_PROBES;
    const LineCoverageInfo* lines = retriever.getAllLineCoverage().find(path);
    const ProbeCoverageInfo* probes = retriever.getAllProbeCoverage().find(path);
    const LineCoverageInfo& lineCoverage = lines != nullptr ? *lines : NO_LINES;
    std::optional<CompactCoverageFileInfo::CompactLines> uncovered;
    if (includeUncoveredLines) {
        uncovered = lineCoverage.getUncoveredLines().copy();
    }
    return CompactCoverageFileInfo(path, lineCoverage.getFullyCoveredLines().copy(),
                                   lineCoverage.getPartiallyCoveredLines().copy(), std::move(uncovered),
                                   (probes != nullptr ? *probes : NO_PROBES).getProbes().wrapped());
}

bool CompactCoverageConverter::hasCoverageInformation(const CoverageInfoRetriever& retriever,
                                                      const std::string& path) {
    const LineCoverageInfo* lines = retriever.getAllLineCoverage().find(path);
    // Emptiness rather than the covered-line count: a count of 2^31 lines overflows.
    if (lines != nullptr &&
        (!lines->getFullyCoveredLines().isEmpty() || !lines->getPartiallyCoveredLines().isEmpty())) {
        return true;
    }
    const ProbeCoverageInfo* probes = retriever.getAllProbeCoverage().find(path);
    return probes != nullptr && !probes->getProbes().empty();
}

}  // namespace quorvane::build::cli::coverage::parser
