#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/sourcecode/coverage/ProbeCoverageInfo.hpp"
#include "lib/commons/collections/CompactLines.hpp"

namespace quorvane::reportparser::model {

/**
 * The tool's own coverage document: line coverage and coverage probes of many source
 * files. Written by `coverage compact` and read back as a report format of its own, so
 * that compact reports of several runs can be merged again. Immutable once built.
 */
class QuorvaneCompactCoverageReport {
public:
    /** The coverage of one source file. */
    class CompactCoverageFileInfo {
    public:
        using CompactLines = halvenot::lib::commons::collections::CompactLines;
        using Probes = halvenot::engine::sourcecode::coverage::ProbeCoverageInfo::Probes;

        /** Empty partial or uncovered sets and an empty probe list are stored as absent. */
        CompactCoverageFileInfo(std::string filePath, CompactLines fullyCoveredLines,
                                std::optional<CompactLines> partiallyCoveredLines,
                                std::optional<CompactLines> uncoveredLines, std::optional<Probes> coverageProbes);

        CompactCoverageFileInfo(CompactCoverageFileInfo&&) noexcept = default;
        CompactCoverageFileInfo& operator=(CompactCoverageFileInfo&&) noexcept = default;

        const std::string& getFilePath() const { return filePath_; }
        const CompactLines& getFullyCoveredLines() const { return fullyCoveredLines_; }
        const std::optional<CompactLines>& getPartiallyCoveredLines() const { return partiallyCoveredLines_; }
        const std::optional<CompactLines>& getUncoveredLines() const { return uncoveredLines_; }
        const std::optional<Probes>& getCoverageProbes() const { return coverageProbes_; }

    private:
        std::string filePath_;
        CompactLines fullyCoveredLines_;
        std::optional<CompactLines> partiallyCoveredLines_;
        std::optional<CompactLines> uncoveredLines_;
        std::optional<Probes> coverageProbes_;
    };

    QuorvaneCompactCoverageReport(std::optional<int> version, std::vector<CompactCoverageFileInfo> fileCoverageInfos)
        : version_(version), fileCoverageInfos_(std::move(fileCoverageInfos)) {}

    const std::optional<int>& version() const { return version_; }
    const std::vector<CompactCoverageFileInfo>& fileCoverageInfos() const { return fileCoverageInfos_; }

private:
    std::optional<int> version_;
    std::vector<CompactCoverageFileInfo> fileCoverageInfos_;
};

}  // namespace quorvane::reportparser::model
