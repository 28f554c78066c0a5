#include "formats/compact/QuorvaneCompactCoverageReport.hpp"

namespace quorvane::formats::compact {

namespace {

using CompactLines = QuorvaneCompactCoverageReport::CompactCoverageFileInfo::CompactLines;
using Probes = QuorvaneCompactCoverageReport::CompactCoverageFileInfo::Probes;

std::optional<CompactLines> absentWhenEmpty(std::optional<CompactLines> lines) {
    if (lines && lines->isEmpty()) {
        return std::nullopt;
    }
    return lines;
}

std::optional<Probes> absentWhenEmpty(std::optional<Probes> probes) {
    if (probes && probes->empty()) {
        return std::nullopt;
    }
    return probes;
}

}  // namespace

QuorvaneCompactCoverageReport::CompactCoverageFileInfo::CompactCoverageFileInfo(
    std::optional<std::string> filePath, std::optional<CompactLines> fullyCoveredLines,
    std::optional<CompactLines> partiallyCoveredLines, std::optional<CompactLines> uncoveredLines,
    std::optional<Probes> coverageProbes)
    : filePath_(std::move(filePath)),
      fullyCoveredLines_(std::move(fullyCoveredLines)),
      partiallyCoveredLines_(absentWhenEmpty(std::move(partiallyCoveredLines))),
      uncoveredLines_(absentWhenEmpty(std::move(uncoveredLines))),
      coverageProbes_(absentWhenEmpty(std::move(coverageProbes))) {}

std::optional<QuorvaneCompactCoverageReport::CompactCoverageFileInfo::CompactLines>
QuorvaneCompactCoverageReport::CompactCoverageFileInfo::heldDensely(std::optional<CompactLines> lines) {
    if (lines) {
        lines->shrinkToFit();
    }
    return lines;
}

}  // namespace quorvane::formats::compact
