#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/lcov/LcovFileRecord.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::formats::lcov {

/**
 * Reads one tracefile text. Only "SF:" (source file), "DA:" (line count) and "BRDA:"
 * (branch count) records matter; every other line is skipped. A file record lasts from its
 * "SF:" to the next one; its line states are decided at "end_of_record", at the next "SF:"
 * and at the end of the text. Lines are numbered from 0 in messages.
 */
class LcovReportHandler {
public:
    explicit LcovReportHandler(quorvane::model::CoverageInfoRetriever& retriever)
        : lineCoverageInfoRetriever_(retriever) {}

    LcovReportHandler(const LcovReportHandler&) = delete;
    LcovReportHandler& operator=(const LcovReportHandler&) = delete;

    /**
     * Runs `read`, which hands the report's text to handleText in one or more pieces, and
     * then decides the states of the last file record, also when `read` fails, so that
     * what was read before a fault stays.
     */
    template <class Read>
    void handleReport(Read&& read) {
        try {
            read();
        } catch (...) {
            finishFileRecordLines();
            throw;
        }
        finishFileRecordLines();
    }

    /**
     * Reads the lines of the text, numbered on from the lines read before; the text ends
     * right after a line feed or where the report ends. A malformed record is a
     * ReportParserException.
     */
    void handleText(std::string_view text);

private:
    /** Reads the line starting at `start`; answers where the next line starts. */
    const char* processNextLine(const char* start, const char* end, std::size_t lineNumber);
    void processLine(std::string_view line, std::size_t lineNumber);
    void processFileName(std::string_view path);
    void processCoverageInfoLine(std::string_view fields, std::size_t lineNumber);
    void processBranchCoverageInfoLine(std::string_view fields, std::size_t lineNumber);
    void addLine(int line, bool executed);
    void requireCurrentFile(std::size_t lineNumber) const;
    void finishFileRecordLines();

    static int parseLineNumber(std::string_view text, std::size_t lineNumber);
    static std::int64_t parseExecutionCount(std::string_view text, std::size_t lineNumber);

    quorvane::model::CoverageInfoRetriever& lineCoverageInfoRetriever_;
    bool hasCurrentFile_ = false;
    std::string currentFile_;
    quorvane::model::LineCoverageInfo* currentLineCoverageInfo_ = nullptr;
    LcovFileRecord currentRecord_;
    std::size_t nextLineNumber_ = 0;
};

}  // namespace quorvane::formats::lcov
