#include "reportparser/compact/QuorvaneCompactCoverageReportHandler.hpp"

namespace quorvane::reportparser::compact {

using halvenot::engine::sourcecode::coverage::ELineCoverage;

void QuorvaneCompactCoverageReportHandler::handleReport(const model::QuorvaneCompactCoverageReport& report) {
    for (const auto& entry : report.fileCoverageInfos()) {
        handleEntry(entry);
    }
}

void QuorvaneCompactCoverageReportHandler::handleEntry(const CompactCoverageFileInfo& entry) {
    addLineCoverage(entry, entry.getFilePath());
    if (entry.getCoverageProbes()) {
        coverageInfoRetriever_.getOrCreateProbeCoverageInfo(entry.getFilePath()).setProbes(*entry.getCoverageProbes());
    }
}

void QuorvaneCompactCoverageReportHandler::addLineCoverage(const CompactCoverageFileInfo& entry,
                                                           const std::string& path) {
    auto& info = coverageInfoRetriever_.getOrCreateLineCoverageInfo(path);
    info.addLineCoverage(entry.getFullyCoveredLines(), ELineCoverage::FULLY_COVERED);
    if (entry.getPartiallyCoveredLines()) {
        info.addLineCoverage(*entry.getPartiallyCoveredLines(), ELineCoverage::PARTIALLY_COVERED);
    }
    if (entry.getUncoveredLines()) {
        info.addLineCoverage(*entry.getUncoveredLines(), ELineCoverage::NOT_COVERED);
    }
}

}  // namespace quorvane::reportparser::compact
