#include "formats/vs/LookupBasedCoverageCreator.hpp"

#include <memory>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/logging/NamedLogger.hpp"

namespace quorvane::formats::vs {

using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;

namespace {

constexpr auto& logger = quorvane::foundation::logging::namedLogger<"halvenot.engine.sourcecode.coverage.dotnet.LookupBasedCoverageCreator">;

}  // namespace

void LookupBasedCoverageCreator::storeFileMapping(int fileId, std::optional<std::string> path) {
    sourceFileIdToSourceFilePath_[fileId] = std::move(path);
}

void LookupBasedCoverageCreator::addLineCoverage(int fileId, int startLine, int endLine, ELineCoverage coverage,
                                                 bool overwrite) {
    LineCoverageInfo& info = sourceFileIdToCoverage_.getOrCreate(fileId);
    if (startLine > endLine) {
        return;
    }
    if (startLine < 0) {
        // The first line of the range is refused with the line set's own index error.
        info.addLineCoverage(startLine, coverage);
    }
    // Merged as one set: a range of a million lines costs word operations, not a million merges.
    quorvane::foundation::lines::CompactLines lines;
    lines.addRange(startLine, endLine);
    if (overwrite) {
        info.getFullyCoveredLines().removeAll(lines);
        info.getPartiallyCoveredLines().removeAll(lines);
        info.getUncoveredLines().removeAll(lines);
    }
    info.addLineCoverage(lines, coverage);
}

void LookupBasedCoverageCreator::storeCoverageInfo() {
    for (const auto& [fileId, coverage] : sourceFileIdToCoverage_) {
        auto path = sourceFileIdToSourceFilePath_.find(fileId);
        if (path == sourceFileIdToSourceFilePath_.end() || !path->second) {
            logger().error("No source file with the ID '{}' found", fileId);
            continue;
        }
        retriever_.getOrCreateLineCoverageInfo(*path->second).addAll(coverage);
    }
    sourceFileIdToCoverage_ = CoverageById();
    sourceFileIdToSourceFilePath_.clear();
}

}  // namespace quorvane::formats::vs
