#include "model/LineCoverageInfo.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ranges>
#include <vector>

namespace {

using quorvane::model::ELineCoverage;
using quorvane::model::LineCoverageInfo;
using quorvane::foundation::lines::CompactLines;

std::optional<ELineCoverage> stateOf(const LineCoverageInfo& info, int line) {
    int sets = 0;
    std::optional<ELineCoverage> state;
    if (info.getFullyCoveredLines().contains(line)) {
        state = ELineCoverage::FULLY_COVERED;
        ++sets;
    }
    if (info.getPartiallyCoveredLines().contains(line)) {
        state = ELineCoverage::PARTIALLY_COVERED;
        ++sets;
    }
    if (info.getUncoveredLines().contains(line)) {
        state = ELineCoverage::NOT_COVERED;
        ++sets;
    }
    EXPECT_LE(sets, 1) << "line " << line << " is in several sets";
    return state;
}

constexpr ELineCoverage STATES[] = {ELineCoverage::NOT_COVERED, ELineCoverage::PARTIALLY_COVERED,
                                    ELineCoverage::FULLY_COVERED};

// Every pair of states in both orders, merged line by line, as whole sets and via addAll,
// ends with the stronger state.
TEST(LineCoverageInfoTest, MergeKeepsStrongerStateInEveryForm) {
    for (auto first : STATES) {
        for (auto second : STATES) {
            auto expected = std::max(first, second);
            LineCoverageInfo single;
            single.addLineCoverage(5, first);
            single.addLineCoverage(5, second);
            EXPECT_EQ(stateOf(single, 5), expected);

            LineCoverageInfo bulk;
            bulk.addLineCoverage(CompactLines{5}, first);
            bulk.addLineCoverage(CompactLines{5}, second);
            EXPECT_EQ(stateOf(bulk, 5), expected);

            LineCoverageInfo target;
            target.addLineCoverage(5, first);
            LineCoverageInfo other;
            other.addLineCoverage(5, second);
            target.addAll(other);
            EXPECT_EQ(stateOf(target, 5), expected);
        }
    }
}

TEST(LineCoverageInfoTest, DerivedSetsAndCounts) {
    LineCoverageInfo info;
    info.addLineCoverage(std::vector<int>{1, 2}, ELineCoverage::FULLY_COVERED);
    info.addLineCoverage(3, ELineCoverage::PARTIALLY_COVERED);
    info.addRangeCoverage(4, 4, ELineCoverage::NOT_COVERED);
    info.addRangeCoverage(9, 8, ELineCoverage::FULLY_COVERED);
    EXPECT_EQ(info.getCoveredLineCount(), 3);
    EXPECT_EQ(info.getCoveredLines().toString(), "1,2,3");
    EXPECT_EQ(info.getAllCoverableLines().toString(), "1,2,3,4");

    info.getCoveredLines().add(50);
    EXPECT_FALSE(info.getAllCoverableLines().contains(50));
    info.getFullyCoveredLines().add(50);
    EXPECT_TRUE(info.getAllCoverableLines().contains(50));
}

TEST(LineCoverageInfoTest, NotCoveredSetLeavesCoveredLinesAlone) {
    LineCoverageInfo info;
    info.addLineCoverage(1, ELineCoverage::FULLY_COVERED);
    info.addLineCoverage(2, ELineCoverage::PARTIALLY_COVERED);
    info.addLineCoverage(CompactLines{1, 2, 3}, ELineCoverage::NOT_COVERED);
    EXPECT_EQ(info.getUncoveredLines().toString(), "3");
}

TEST(LineCoverageInfoTest, RangesAndStreamsMergeLikeSingleLines) {
    LineCoverageInfo info;
    info.addLineCoverage(4, ELineCoverage::FULLY_COVERED);
    info.addLineCoverage(6, ELineCoverage::NOT_COVERED);
    info.addRangeCoverage(3, 6, ELineCoverage::PARTIALLY_COVERED);
    EXPECT_EQ(info.getFullyCoveredLines().toString(), "4");
    EXPECT_EQ(info.getPartiallyCoveredLines().toString(), "3,5,6");
    EXPECT_EQ(info.getUncoveredLines().toString(), "");
    info.addRangeCoverage(0, 20'000'000, ELineCoverage::NOT_COVERED);
    info.addRangeCoverage(2147483600, 2147483647, ELineCoverage::NOT_COVERED);
    EXPECT_EQ(info.getUncoveredLines().size(), 20'000'001 - 4 + 48);
    EXPECT_FALSE(info.getUncoveredLines().contains(4));

    LineCoverageInfo streamed;
    EXPECT_THROW(streamed.addLineCoverage(std::vector<long>{2, -1, 3} | std::views::all, ELineCoverage::FULLY_COVERED),
                 quorvane::foundation::errors::IndexOutOfBoundsException);
    EXPECT_EQ(streamed.getFullyCoveredLines().toString(), "2");
    EXPECT_THROW(streamed.addRangeCoverage(-1, 3, ELineCoverage::FULLY_COVERED),
                 quorvane::foundation::errors::IndexOutOfBoundsException);
    EXPECT_EQ(streamed.getFullyCoveredLines().toString(), "2");
}

TEST(LineCoverageInfoTest, NegativeLineChangesNothing) {
    LineCoverageInfo info;
    EXPECT_THROW(info.addLineCoverage(-1, ELineCoverage::FULLY_COVERED),
                 quorvane::foundation::errors::IndexOutOfBoundsException);
    EXPECT_EQ(info.getAllCoverableLines().size(), 0);
}

}  // namespace
