#pragma once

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
};

}  // namespace quorvane::reportparser::utils
