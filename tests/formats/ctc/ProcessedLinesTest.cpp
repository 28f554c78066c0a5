#include "formats/ctc/ProcessedLines.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using quorvane::formats::ctc::ProcessedLines;

/** The parts of the range that were new, as "first-last" joined by ",". */
std::string gapsOf(ProcessedLines& lines, int first, int last) {
    std::string gaps;
    lines.addRange(first, last, [&](int gapFirst, int gapLast) {
        if (!gaps.empty()) {
            gaps += ',';
        }
        gaps.append(std::to_string(gapFirst)).append("-").append(std::to_string(gapLast));
    });
    return gaps;
}

TEST(ProcessedLinesTest, ARangeReportsOnlyTheLinesNotThereYet) {
    ProcessedLines lines;
    const std::pair<std::pair<int, int>, std::string> steps[] = {
        {{10, 20}, "10-20"},
        {{15, 17}, ""},
        {{5, 9}, "5-9"},         // touches the run after it
        {{21, 21}, "21-21"},     // touches the run before it
        {{30, 40}, "30-40"},
        {{0, 50}, "0-4,22-29,41-50"},
        {{0, 50}, ""},
        {{60, 59}, ""},          // empty
        {{51, INT_MAX}, "51-2147483647"},
        {{0, INT_MAX}, ""},
    };
    for (const auto& [range, expected] : steps) {
        EXPECT_EQ(gapsOf(lines, range.first, range.second), expected) << range.first << "-" << range.second;
    }
}

TEST(ProcessedLinesTest, SingleLinesInAnyOrder) {
    ProcessedLines lines;
    std::vector<int> order = {5, 6, 7, 3, 6, 4, 9, 8, 3, INT_MAX, INT_MAX - 1};
    std::string added;
    for (int line : order) {
        added += lines.add(line) ? "+" : "-";
    }
    EXPECT_EQ(added, "++++-+++-++");
    EXPECT_EQ(gapsOf(lines, 0, 12), "0-2,10-12");
    lines.clear();
    EXPECT_EQ(gapsOf(lines, 3, 4), "3-4");
}

}  // namespace
