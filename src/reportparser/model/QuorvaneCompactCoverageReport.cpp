#include "reportparser/model/QuorvaneCompactCoverageReport.hpp"

namespace quorvane::reportparser::model {

namespace {

template <class Value>
std::optional<Value> absentWhenEmpty(std::optional<Value> value) {
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QuorvaneCompactCoverageReport::CompactCoverageFileInfo::CompactLines> absentWhenEmpty(
    std::optional<QuorvaneCompactCoverageReport::CompactCoverageFileInfo::CompactLines> lines) {
    if (lines && lines->isEmpty()) {
        return std::nullopt;
    }
    return lines;
}

}  // namespace

QuorvaneCompactCoverageReport::CompactCoverageFileInfo::CompactCoverageFileInfo(
    std::string filePath, CompactLines fullyCoveredLines, std::optional<CompactLines> partiallyCoveredLines,
    std::optional<CompactLines> uncoveredLines, std::optional<Probes> coverageProbes)
    : filePath_(std::move(filePath)),
      fullyCoveredLines_(std::move(fullyCoveredLines)),
      partiallyCoveredLines_(absentWhenEmpty(std::move(partiallyCoveredLines))),
      uncoveredLines_(absentWhenEmpty(std::move(uncoveredLines))),
      coverageProbes_(absentWhenEmpty(std::move(coverageProbes))) {}

}  // namespace quorvane::reportparser::model
