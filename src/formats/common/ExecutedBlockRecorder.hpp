#pragma once

#include <string>
#include <string_view>

#include "model/CoverageInfoRetriever.hpp"
#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::common {

/**
 * Records the blocks of lines of one report, for the parsers that report coverage per
 * block with an execution count. Reports list the blocks of a file together, so the file
 * of the last block is remembered instead of being looked up for every block.
 */
class ExecutedBlockRecorder {
public:
    explicit ExecutedBlockRecorder(quorvane::model::CoverageInfoRetriever& retriever)
        : retriever_(retriever) {}

    ExecutedBlockRecorder(const ExecutedBlockRecorder&) = delete;
    ExecutedBlockRecorder& operator=(const ExecutedBlockRecorder&) = delete;

    /**
     * Records a block of lines with its execution count, as the texts of a report line: the
     * lines are fully covered when the count is at least 1, else not covered. A line number
     * outside the line range is a ReportParserException naming `reportLineNumber`, a count
     * beyond 64 bits a NumberFormatException, both raised before the path is registered. The
     * path is registered even when start is after end.
     */
    void addExecutedBlock(std::string_view path, std::string_view startLine, std::string_view endLine,
                          std::string_view executionCount, std::size_t reportLineNumber);

private:
    quorvane::model::CoverageInfoRetriever& retriever_;
    std::string lastPath_;
    // The registry never moves its entries, so the pointer stays valid while it is in use.
    quorvane::model::LineCoverageInfo* lastInfo_ = nullptr;
};

}  // namespace quorvane::formats::common
