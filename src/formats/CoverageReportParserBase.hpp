#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <spdlog/logger.h>

#include "formats/common/ReportFilePieces.hpp"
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
     * encoding, else UTF-8, and malformed bytes become U+FFFD. A small file is decoded whole
     * and handed to parseCoverageReport; a large one (ReportFilePieces decides which) goes
     * to parseCoverageReportPieces, so that a parser that can read it piece by piece never
     * holds it whole.
     */
    void parseCoverageReportFile(const std::filesystem::path& file, quorvane::model::CoverageInfoRetriever& retriever);

    /**
     * Adds the coverage of a report file read in pieces, with the result of parseCoverageReport
     * on its whole text. By default the file is read whole; a parser that can overrides this
     * with a read of the pieces, so that it never holds the file whole.
     */
    virtual void parseCoverageReportPieces(const quorvane::formats::common::ReportFilePieces& report,
                                           quorvane::model::CoverageInfoRetriever& retriever);

protected:
    /** Decodes the whole file and hands it to parseCoverageReport. */
    void parseWholeReportFile(const std::filesystem::path& file, quorvane::model::CoverageInfoRetriever& retriever);

    /** The parsers' shared logger; its name lies outside the command-line layer, so it never prints. */
    static spdlog::logger& logger();
};

}  // namespace quorvane::formats
