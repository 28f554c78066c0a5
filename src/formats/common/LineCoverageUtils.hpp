#pragma once

#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::common {

/** Recording helpers shared by the parsers that report coverage per block of lines. */
class LineCoverageUtils {
public:
    LineCoverageUtils() = delete;

    /**
     * Merges the state into every line from start to end, both included (nothing when start
     * is after end). Long ranges go in as one word-wise set, so a block spanning millions of
     * lines costs what its bits cost, not one merge per line.
     */
    static void addLineRange(quorvane::model::LineCoverageInfo& info, int start, int end,
                             quorvane::model::ELineCoverage coverage);
};

}  // namespace quorvane::formats::common
