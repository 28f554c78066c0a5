#pragma once

#include <string>

#include "engine/sourcecode/coverage/CoverageInfoRetriever.hpp"
#include "reportparser/model/QuorvaneCompactCoverageReport.hpp"

namespace quorvane::build::cli::coverage::parser {

/**
 * Turns collected coverage into the compact report: every path with line coverage or
 * probes, in ascending UTF-16 order of the path. Without uncovered lines asked for, a
 * path is kept only when it has a covered line or a probe, and uncovered lines are
 * never written.
 *
 * The conversion takes the line sets over instead of copying them: the registry is used
 * up (its paths stay, their line sets are empty afterwards), so that the coverage of a
 * large run is held once.
 */
class CompactCoverageConverter {
public:
    using CoverageInfoRetriever = halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
    using QuorvaneCompactCoverageReport = reportparser::model::QuorvaneCompactCoverageReport;

    CompactCoverageConverter() = delete;

    static QuorvaneCompactCoverageReport convertToCompactReport(CoverageInfoRetriever&& retriever,
                                                                bool includeUncoveredLines);

    /** The entry of one path, its line sets taken from the registry. */
    static QuorvaneCompactCoverageReport::CompactCoverageFileInfo createFileInfo(const std::string& path,
                                                                                 CoverageInfoRetriever& retriever,
                                                                                 bool includeUncoveredLines);

    /** A covered (fully or partially) line or at least one probe. */
    static bool hasCoverageInformation(const CoverageInfoRetriever& retriever, const std::string& path);
};

}  // namespace quorvane::build::cli::coverage::parser
