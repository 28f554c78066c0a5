#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/reflect/RecordDescription.hpp"
#include "model/CoverageProbeBase.hpp"
#include "model/ProbeCoverageInfo.hpp"

namespace quorvane::formats::compact {

/**
 * The tool's own coverage document: line coverage and coverage probes of many source
 * files. Written by `coverage compact` and read back as a report format of its own, so
 * that compact reports of several runs can be merged again. Immutable once built.
 *
 * A document as read may lack what every written one has (the "coverage" list, an
 * entry, an entry's path or fully covered lines, a probe); such gaps are kept as absent
 * values here and refused by the reader before anything of them is used.
 */
class QuorvaneCompactCoverageReport {
public:
    /** The coverage of one source file. */
    class CompactCoverageFileInfo {
    public:
        using CompactLines = quorvane::foundation::lines::CompactLines;
        using Probes = quorvane::model::ProbeCoverageInfo::Probes;

        /** Empty partial or uncovered sets and an empty probe list are stored as absent. */
        CompactCoverageFileInfo(std::string filePath, CompactLines fullyCoveredLines,
                                std::optional<CompactLines> partiallyCoveredLines,
                                std::optional<CompactLines> uncoveredLines, std::optional<Probes> coverageProbes)
            : CompactCoverageFileInfo(std::optional<std::string>(std::move(filePath)),
                                      std::optional<CompactLines>(std::move(fullyCoveredLines)),
                                      std::move(partiallyCoveredLines), std::move(uncoveredLines),
                                      std::move(coverageProbes)) {}

        CompactCoverageFileInfo(CompactCoverageFileInfo&&) noexcept = default;
        CompactCoverageFileInfo& operator=(CompactCoverageFileInfo&&) noexcept = default;

        /** Absent only in a read document that lacks it. */
        const std::optional<std::string>& getFilePath() const { return filePath_; }
        /** Absent only in a read document that lacks it; an empty set is kept as it is. */
        const std::optional<CompactLines>& getFullyCoveredLines() const& { return fullyCoveredLines_; }
        /** Takes the set out of an entry that is being used up, so that a large set is never held twice. */
        std::optional<CompactLines> getFullyCoveredLines() && { return std::move(fullyCoveredLines_); }
        const std::optional<CompactLines>& getPartiallyCoveredLines() const& { return partiallyCoveredLines_; }
        std::optional<CompactLines> getPartiallyCoveredLines() && { return std::move(partiallyCoveredLines_); }
        const std::optional<CompactLines>& getUncoveredLines() const& { return uncoveredLines_; }
        std::optional<CompactLines> getUncoveredLines() && { return std::move(uncoveredLines_); }
        /** A read document may hold a null probe, which stays a null pointer here. */
        const std::optional<Probes>& getCoverageProbes() const& { return coverageProbes_; }
        std::optional<Probes> getCoverageProbes() && { return std::move(coverageProbes_); }

        static constexpr auto describeRecord() {
            using namespace quorvane::foundation::reflect;
            return record<CompactCoverageFileInfo>("CompactCoverageFileInfo", "quorvane.reportparser.model")
                .withFields(field<&CompactCoverageFileInfo::filePath_>("filePath"),
                            field<&CompactCoverageFileInfo::fullyCoveredLines_>("fullyCoveredLines").asLineRanges(),
                            field<&CompactCoverageFileInfo::partiallyCoveredLines_>("partiallyCoveredLines")
                                .nullable()
                                .asLineRanges(),
                            field<&CompactCoverageFileInfo::uncoveredLines_>("uncoveredLines").nullable().asLineRanges(),
                            field<&CompactCoverageFileInfo::coverageProbes_>("coverageProbes").nullable())
                .createdBy(
                    [](std::optional<std::string> filePath, std::optional<CompactLines> fullyCoveredLines,
                       std::optional<CompactLines> partiallyCoveredLines, std::optional<CompactLines> uncoveredLines,
                       std::optional<Probes> coverageProbes) {
                        return CompactCoverageFileInfo(std::move(filePath), heldDensely(std::move(fullyCoveredLines)),
                                                       heldDensely(std::move(partiallyCoveredLines)),
                                                       heldDensely(std::move(uncoveredLines)), std::move(coverageProbes));
                    },
                    "filePath", "fullyCoveredLines", "partiallyCoveredLines", "uncoveredLines", "coverageProbes");
        }

    private:
        /**
         * A read entry is held until it is merged and written, and a file's lines take about
         * half the bytes densely; the set is shrunk on the thread that read it, which made it.
         */
        static std::optional<CompactLines> heldDensely(std::optional<CompactLines> lines);

        CompactCoverageFileInfo(std::optional<std::string> filePath, std::optional<CompactLines> fullyCoveredLines,
                                std::optional<CompactLines> partiallyCoveredLines,
                                std::optional<CompactLines> uncoveredLines, std::optional<Probes> coverageProbes);

        std::optional<std::string> filePath_;
        std::optional<CompactLines> fullyCoveredLines_;
        std::optional<CompactLines> partiallyCoveredLines_;
        std::optional<CompactLines> uncoveredLines_;
        std::optional<Probes> coverageProbes_;
    };

    using Entries = std::vector<std::optional<CompactCoverageFileInfo>>;

    /** Stores both unchanged. */
    QuorvaneCompactCoverageReport(std::optional<int> version, std::optional<Entries> fileCoverageInfos)
        : version_(version), fileCoverageInfos_(std::move(fileCoverageInfos)) {}

    const std::optional<int>& version() const { return version_; }
    /** Absent, or with absent entries, only in a read document that lacks them. */
    const std::optional<Entries>& fileCoverageInfos() const& { return fileCoverageInfos_; }
    /** Takes the entries out of a report that is being used up. */
    std::optional<Entries> fileCoverageInfos() && { return std::move(fileCoverageInfos_); }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<QuorvaneCompactCoverageReport>("QuorvaneCompactCoverageReport", "quorvane.reportparser.model")
            .withFields(field<&QuorvaneCompactCoverageReport::version_>("version").nullable(),
                        field<&QuorvaneCompactCoverageReport::fileCoverageInfos_>("fileCoverageInfos").json("coverage"))
            .createdBy(
                [](std::optional<int> version, std::optional<Entries> fileCoverageInfos) {
                    return QuorvaneCompactCoverageReport(version, std::move(fileCoverageInfos));
                },
                "version", "coverage");
    }

private:
    std::optional<int> version_;
    std::optional<Entries> fileCoverageInfos_;
};

}  // namespace quorvane::formats::compact
