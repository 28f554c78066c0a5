#include "formats/compact/QuorvaneCompactCoverageReportHandler.hpp"

#include "formats/ReportParserException.hpp"

namespace quorvane::formats::compact {

namespace {

using quorvane::model::ELineCoverage;
using CompactCoverageFileInfo = QuorvaneCompactCoverageReportHandler::CompactCoverageFileInfo;

std::string entryPath(std::size_t index) {
    return "$.coverage[" + std::to_string(index) + "]";
}

/** Refuses an entry that lacks what every written entry has. */
void checkEntry(const std::optional<CompactCoverageFileInfo>& entry, std::size_t index) {
    if (!entry) {
        throw ReportParserException("The compact coverage entry " + entryPath(index) + " is null.");
    }
    if (!entry->getFilePath()) {
        throw ReportParserException("The compact coverage entry " + entryPath(index) + " has no \"filePath\".");
    }
    if (!entry->getFullyCoveredLines()) {
        throw ReportParserException("The compact coverage entry " + entryPath(index) +
                                    " has no \"fullyCoveredLines\".");
    }
    if (const auto& probes = entry->getCoverageProbes()) {
        for (std::size_t probe = 0; probe < probes->size(); ++probe) {
            if ((*probes)[probe] == nullptr) {
                throw ReportParserException("The compact coverage probe " + entryPath(index) + ".coverageProbes[" +
                                            std::to_string(probe) + "] is null.");
            }
        }
    }
}

}  // namespace

void QuorvaneCompactCoverageReportHandler::handleReport(std::optional<quorvane::formats::compact::QuorvaneCompactCoverageReport>&& report) {
    std::optional<quorvane::formats::compact::QuorvaneCompactCoverageReport::Entries> entries;
    if (report) {
        entries = std::move(*report).fileCoverageInfos();
    }
    if (!entries) {
        refuseMissingCoverage();
    }
    std::size_t index = 0;
    for (auto& entry : *entries) {
        handleEntry(std::move(entry), index++);
    }
}

void QuorvaneCompactCoverageReportHandler::handleEntry(std::optional<CompactCoverageFileInfo>&& entry,
                                                       std::size_t index) {
    checkEntry(entry, index);
    applyEntry(std::move(*entry));
}

void QuorvaneCompactCoverageReportHandler::refuseMissingCoverage() {
    throw ReportParserException("The compact coverage report has no \"coverage\" list.");
}

void QuorvaneCompactCoverageReportHandler::applyEntry(CompactCoverageFileInfo&& entry) {
    const std::string& path = *entry.getFilePath();
    if (entry.getCoverageProbes()) {
        coverageInfoRetriever_.getOrCreateProbeCoverageInfo(path).setProbes(*entry.getCoverageProbes());
    }
    addLineCoverage(std::move(entry), path);
}

void QuorvaneCompactCoverageReportHandler::addLineCoverage(CompactCoverageFileInfo&& entry, const std::string& path) {
    auto& info = coverageInfoRetriever_.getOrCreateLineCoverageInfo(path);
    bool withoutLines = info.getFullyCoveredLines().isEmpty() && info.getPartiallyCoveredLines().isEmpty() &&
                        info.getUncoveredLines().isEmpty();
    if (withoutLines) {
        // Merged into no lines at all, the sets are taken over; what the merge would drop
        // from them (lines also in a stronger set of the entry) is removed afterwards.
        info.getFullyCoveredLines() = *std::move(entry).getFullyCoveredLines();
        if (entry.getPartiallyCoveredLines()) {
            info.getPartiallyCoveredLines() = *std::move(entry).getPartiallyCoveredLines();
            info.getPartiallyCoveredLines().removeAll(info.getFullyCoveredLines());
        }
        if (entry.getUncoveredLines()) {
            info.getUncoveredLines() = *std::move(entry).getUncoveredLines();
            info.getUncoveredLines().removeAll(info.getFullyCoveredLines());
            info.getUncoveredLines().removeAll(info.getPartiallyCoveredLines());
        }
        return;
    }
    info.addLineCoverage(*entry.getFullyCoveredLines(), ELineCoverage::FULLY_COVERED);
    if (entry.getPartiallyCoveredLines()) {
        info.addLineCoverage(*entry.getPartiallyCoveredLines(), ELineCoverage::PARTIALLY_COVERED);
    }
    if (entry.getUncoveredLines()) {
        info.addLineCoverage(*entry.getUncoveredLines(), ELineCoverage::NOT_COVERED);
    }
}

}  // namespace quorvane::formats::compact
