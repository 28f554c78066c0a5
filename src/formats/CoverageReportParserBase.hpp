#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <spdlog/logger.h>

#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::formats {

/**
 * A parser of one coverage report format. It adds what a report says to the registry:
 * line coverage through the merge operations of LineCoverageInfo, probes through the
 * path's ProbeCoverageInfo. What it added before a failure stays in the registry.
 */
class CoverageReportParserBase {
public:
    CoverageReportParserBase() = default;
    virtual ~CoverageReportParserBase() = default;
    CoverageReportParserBase(const CoverageReportParserBase&) = delete;
    CoverageReportParserBase& operator=(const CoverageReportParserBase&) = delete;

    /** Adds the coverage of one decoded report text; throws ReportParserException for an unreadable report. */
    virtual void parseCoverageReport(std::string_view reportContent,
                                     quorvane::model::CoverageInfoRetriever& retriever) = 0;

    /**
     * Adds the coverage of one report file, read as text: a byte-order mark decides the
     * encoding, else UTF-8, and malformed bytes become U+FFFD. By default the whole file is
     * decoded and handed to parseCoverageReport; a parser that can reads a large file
     * piece by piece instead, with the same result, so that it is never held whole.
     */
    virtual void parseCoverageReportFile(const std::filesystem::path& file,
                                         quorvane::model::CoverageInfoRetriever& retriever);

protected:
    /** The parsers' shared logger; its name lies outside the command-line layer, so it never prints. */
    static spdlog::logger& logger();
};

}  // namespace quorvane::formats
