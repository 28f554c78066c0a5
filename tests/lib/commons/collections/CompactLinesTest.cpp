/*
 * Checks CompactLines, a set of line numbers from 0 to the largest int that keeps pages only where
 * lines are present. The tests go through single lines, ranges, unions, differences, error texts,
 * iteration and runs. The strongest check performs random work on a CompactLines and a std::set
 * side by side and compares the two. linesOf reads a set through its iterators, and indexErrorOf
 * turns a refused index into its message.
 */
#include "lib/commons/collections/CompactLines.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <concepts>
#include <random>
#include <set>
#include <type_traits>
#include <vector>

namespace {

using halvenot::lib::commons::collections::CompactLines;
using halvenot::lib::commons::error::IndexOutOfBoundsException;
using halvenot::lib::commons::error::NoSuchElementException;
using halvenot::lib::commons::error::UnsupportedOperationException;
using testing::ElementsAre;

std::vector<int> linesOf(const CompactLines& lines) {
    return std::vector<int>(lines.begin(), lines.end());
}

// An exception without a message gives an empty string, which stays distinct from "no error".
// Other exception types pass through and fail the test.
template <class Action>
std::string indexErrorOf(Action action) {
    try {
        action();
    } catch (const IndexOutOfBoundsException& error) {
        return error.getMessage().value_or("");
    }
    return "no error";
}

TEST(CompactLinesTest, EmptySet) {
    CompactLines lines;
    EXPECT_EQ(lines.size(), 0);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(lines.toString(), "");
    auto iterator = lines.iterator();
    EXPECT_FALSE(iterator.hasNext());
    EXPECT_THROW(iterator.next(), NoSuchElementException);
}

TEST(CompactLinesTest, AddsInAnyOrderAndIteratesAscending) {
    // The second 1 changes nothing, so the size is 3 and not 4.
    CompactLines lines{5, 1, 3, 1};
    EXPECT_EQ(lines.toString(), "1,3,5");
    EXPECT_EQ(lines.size(), 3);
    CompactLines zero{0};
    EXPECT_EQ(zero.toString(), "0");
    // The values come out of order and include both ends of the allowed span, 0 and the largest
    // int.
    CompactLines wide{2147483647, 0, 70000, 511, 512};
    EXPECT_THAT(linesOf(wide), ElementsAre(0, 511, 512, 70000, 2147483647));
    wide.remove(512);
    wide.remove(13);
    EXPECT_THAT(linesOf(wide), ElementsAre(0, 511, 70000, 2147483647));
    EXPECT_TRUE(wide.contains(2147483647));
    EXPECT_FALSE(wide.contains(512));
}

TEST(CompactLinesTest, RangesAcrossWordsAndPages) {
    CompactLines lines;
    lines.addRange(5, 7);
    lines.addRange(9, 9);
    // An end just one below the start is an empty range and no error. Anything lower is refused,
    // as IndexErrors checks with (5, 3).
    lines.addRange(11, 10);
    EXPECT_EQ(lines.toString(), "5,6,7,9");

    CompactLines big;
    big.addRange(60, 1100);
    // Both ends belong to the range: 1100 - 60 + 1 = 1041.
    EXPECT_EQ(big.size(), 1041);
    EXPECT_FALSE(big.contains(59));
    EXPECT_TRUE(big.contains(60));
    EXPECT_TRUE(big.contains(1100));
    EXPECT_FALSE(big.contains(1101));

    CompactLines top;
    // The range includes the largest int, so an exclusive end would be 2147483648, which does not
    // fit into an int.
    top.addRange(2147483640, 2147483647);
    EXPECT_EQ(top.size(), 8);
}

TEST(CompactLinesTest, IndexErrors) {
    CompactLines lines{1};
    EXPECT_EQ(indexErrorOf([&] { lines.add(-1); }), "bitIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.remove(-2); }), "bitIndex < 0: -2");
    EXPECT_EQ(indexErrorOf([&] { (void)lines.contains(-1); }), "bitIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(-1, 3); }), "fromIndex < 0: -1");
    // The messages name the exclusive end, one above the argument: an end of 3 is reported as
    // toIndex 4, and -2 as -1.
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(5, 3); }), "fromIndex: 5 > toIndex: 4");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(0, -2); }), "toIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(-1, -5); }), "fromIndex < 0: -1");  // the start is checked first
    EXPECT_EQ(indexErrorOf([&] { CompactLines bad{3, -4}; }), "bitIndex < 0: -4");
    // None of the refused calls has touched the set.
    EXPECT_EQ(lines.toString(), "1");
}

TEST(CompactLinesTest, UnionAndDifference) {
    CompactLines a{1, 2, 3};
    a.removeAll(CompactLines{2, 9});
    EXPECT_EQ(a.toString(), "1,3");

    CompactLines b{1};
    b.addAll(CompactLines{64, 200, 100000});
    EXPECT_THAT(linesOf(b), ElementsAre(1, 64, 200, 100000));

    // Source and target are the same object here. The union must leave it as it is, and the
    // difference must empty it although it changes the very set it reads.
    b.addAll(b);
    EXPECT_EQ(b.size(), 4);
    b.removeAll(b);
    EXPECT_TRUE(b.isEmpty());
}

TEST(CompactLinesTest, IterationIsLive) {
    CompactLines lines{1, 5};
    auto iterator = lines.iterator();
    EXPECT_EQ(iterator.next(), 1);
    // The iterator looks for its next line in the current set and not in a snapshot. After
    // returning 1 it finds the new 3. With 5 removed nothing follows, and the later 0 lies behind
    // its position and is not visited.
    lines.add(3);
    EXPECT_EQ(iterator.next(), 3);
    lines.remove(5);
    EXPECT_FALSE(iterator.hasNext());
    lines.add(0);
    EXPECT_FALSE(iterator.hasNext());
    EXPECT_THROW(iterator.remove(), UnsupportedOperationException);
}

TEST(CompactLinesTest, MemoryFollowsLinesPresent) {
    // A single line near two billion costs one page, however many lines below it are missing.
    CompactLines lines{2000000000};
    EXPECT_EQ(lines.pageCount(), 1U);
    lines.remove(2000000000);
    EXPECT_EQ(lines.pageCount(), 0U);
    EXPECT_TRUE(lines.isEmpty());
    lines.add(2000000001);  // the emptied page holds a line again
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.toString(), "2000000001");
}

TEST(CompactLinesTest, SetsAreObjectsNotValues) {
    // Neither == nor the copy constructor compiles for this type. Contents are compared through
    // toString or iteration, and a duplicate needs an explicit copy().
    static_assert(!std::equality_comparable<CompactLines>);
    static_assert(!std::is_copy_constructible_v<CompactLines>);
}

TEST(CompactLinesTest, CopyIsIndependent) {
    CompactLines original{1, 2};
    CompactLines copy = original.copy();
    copy.add(3);
    EXPECT_EQ(original.toString(), "1,2");
    EXPECT_EQ(copy.toString(), "1,2,3");
}

}  // namespace

namespace {

// Random work in any order against a plain ordered set: pages created out of order,
// emptied and refilled, unions and differences of every size relation.
TEST(CompactLinesTest, AgreesWithAnOrderedSetUnderRandomWork) {
    // The fixed seed repeats the same work in each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(7);
    std::set<int> expected;
    CompactLines lines;
    auto pick = [&](int limit) { return std::uniform_int_distribution<int>(0, limit)(random); };
    for (int round = 0; round < 2000; ++round) {
        // Every third round draws from the whole int range, which scatters lines widely. The other
        // rounds stay within 200000, where operations meet lines that are already there.
        int limit = round % 3 == 0 ? 2147483647 : 200000;
        // Of the values 0 to 9, 0 to 3 add a line, 4 and 5 remove one, 6 adds a range, 7 forms a
        // union, and 8 and 9 a difference. On an empty set 4 and 5 also end up in the difference
        // branch.
        int action = pick(9);
        if (action < 4) {
            int line = pick(limit);
            lines.add(line);
            expected.insert(line);
        } else if (action < 6 && !expected.empty()) {
            // Even rounds remove the smallest line, which is sure to be present. Odd rounds take a
            // random one that may be missing.
            int line = round % 2 == 0 ? *expected.begin() : pick(limit);
            lines.remove(line);
            expected.erase(line);
        } else if (action == 6) {
            int start = pick(200000);
            int end = start + pick(1500);
            lines.addRange(start, end);
            for (int line = start; line <= end; ++line) {
                expected.insert(line);
            }
        } else {
            CompactLines other;
            std::set<int> otherLines;
            int count = pick(1) == 0 ? 5 : 1000;
            for (int i = 0; i < count; ++i) {
                int line = pick(limit);
                other.add(line);
                otherLines.insert(line);
            }
            if (action == 7) {
                lines.addAll(other);
                expected.insert(otherLines.begin(), otherLines.end());
            } else {
                lines.removeAll(other);
                for (int line : otherLines) {
                    expected.erase(line);
                }
            }
        }
        // The full comparison runs in every hundredth round only. In between just emptiness and
        // one random line are checked, so a difference may show up some rounds after its cause.
        if (round % 100 == 0) {
            ASSERT_EQ(lines.size(), static_cast<int>(expected.size())) << round;
            ASSERT_EQ(linesOf(lines), std::vector<int>(expected.begin(), expected.end())) << round;
        }
        ASSERT_EQ(lines.isEmpty(), expected.empty()) << round;
        int probe = pick(limit);
        ASSERT_EQ(lines.contains(probe), expected.count(probe) == 1) << round;
    }
    // Taking the lines out one at a time must also give up each page, so the page count has to
    // return to 0.
    while (!expected.empty()) {
        lines.remove(*expected.begin());
        expected.erase(expected.begin());
    }
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(lines.pageCount(), 0U);
}

}  // namespace

// Runs found word by word equal the runs of a line-by-line walk, across word and page
// borders and up to the largest line.
TEST(CompactLinesTest, RunsMatchTheLineWalk) {
    CompactLines lines;
    // Each range ends at start + start % 97 + 1, so the lengths vary: 0 gives 0 to 1, 62 gives 62
    // to 125, and 130 gives 130 to 164.
    for (int start : {0, 62, 130, 511, 1023, 5000, 70000}) {
        lines.addRange(start, start + start % 97 + 1);
    }
    lines.add(64);
    lines.add(66);
    lines.addRange(2147483600, 2147483647);
    std::string fromWalk;
    int runStart = -1;
    int previous = -2;
    for (int line : lines) {
        // Lines ascend, so previous is below the current line and previous + 1 cannot overflow,
        // even at the largest int.
        if (line != previous + 1) {
            if (runStart >= 0) {
                fromWalk += std::to_string(runStart) + "-" + std::to_string(previous) + ",";
            }
            runStart = line;
        }
        previous = line;
    }
    // The loop writes a run only when the next one begins, so the last run is still open here.
    fromWalk += std::to_string(runStart) + "-" + std::to_string(previous) + ",";
    std::string fromRuns;
    lines.forEachRun([&](int first, int last) { fromRuns += std::to_string(first) + "-" + std::to_string(last) + ","; });
    EXPECT_EQ(fromRuns, fromWalk);
    int runs = 0;
    CompactLines().forEachRun([&](int, int) { ++runs; });
    EXPECT_EQ(runs, 0);
}
