#pragma once

#include <string>
#include <string_view>

#include "engine/sourcecode/coverage/CoverageInfoRetriever.hpp"
#include "engine/sourcecode/coverage/LineCoverageInfo.hpp"

namespace quorvane::reportparser::utils {

/** Recording helpers shared by the parsers that report coverage per block of lines. */
class LineCoverageUtils {
public:
    LineCoverageUtils() = delete;

    /**
     * Merges the state into every line from start to end, both included (nothing when start
     * is after end). Long ranges go in as one word-wise set, so a block spanning millions of
     * lines costs what its bits cost, not one merge per line.
     */
    static void addLineRange(halvenot::engine::sourcecode::coverage::LineCoverageInfo& info, int start, int end,
                             halvenot::engine::sourcecode::coverage::ELineCoverage coverage);

    /**
     * Records a block of lines with its execution count, as the texts of a report line: the
     * lines are fully covered when the count is at least 1, else not covered. Line numbers
     * are 32-bit, the count 64-bit; a text out of range is a NumberFormatException, raised
     * before the path is registered. The path is registered even when start is after end.
     */
    static void addExecutedBlock(halvenot::engine::sourcecode::coverage::CoverageInfoRetriever& retriever,
                                 const std::string& path, std::string_view startLine, std::string_view endLine,
                                 std::string_view executionCount);
};

}  // namespace quorvane::reportparser::utils
