#include "lib/commons/collections/CompactLines.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <concepts>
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
    CompactLines lines{5, 1, 3, 1};
    EXPECT_EQ(lines.toString(), "1,3,5");
    EXPECT_EQ(lines.size(), 3);
    CompactLines zero{0};
    EXPECT_EQ(zero.toString(), "0");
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
    lines.addRange(11, 10);
    EXPECT_EQ(lines.toString(), "5,6,7,9");

    CompactLines big;
    big.addRange(60, 1100);
    EXPECT_EQ(big.size(), 1041);
    EXPECT_FALSE(big.contains(59));
    EXPECT_TRUE(big.contains(60));
    EXPECT_TRUE(big.contains(1100));
    EXPECT_FALSE(big.contains(1101));

    CompactLines top;
    top.addRange(2147483640, 2147483647);
    EXPECT_EQ(top.size(), 8);
}

TEST(CompactLinesTest, IndexErrors) {
    CompactLines lines{1};
    EXPECT_EQ(indexErrorOf([&] { lines.add(-1); }), "bitIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.remove(-2); }), "bitIndex < 0: -2");
    EXPECT_EQ(indexErrorOf([&] { (void)lines.contains(-1); }), "bitIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(-1, 3); }), "fromIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(5, 3); }), "fromIndex: 5 > toIndex: 4");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(0, -2); }), "toIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(-1, -5); }), "fromIndex < 0: -1");  // the start is checked first
    EXPECT_EQ(indexErrorOf([&] { CompactLines bad{3, -4}; }), "bitIndex < 0: -4");
    EXPECT_EQ(lines.toString(), "1");
}

TEST(CompactLinesTest, UnionAndDifference) {
    CompactLines a{1, 2, 3};
    a.removeAll(CompactLines{2, 9});
    EXPECT_EQ(a.toString(), "1,3");

    CompactLines b{1};
    b.addAll(CompactLines{64, 200, 100000});
    EXPECT_THAT(linesOf(b), ElementsAre(1, 64, 200, 100000));

    b.addAll(b);
    EXPECT_EQ(b.size(), 4);
    b.removeAll(b);
    EXPECT_TRUE(b.isEmpty());
}

TEST(CompactLinesTest, IterationIsLive) {
    CompactLines lines{1, 5};
    auto iterator = lines.iterator();
    EXPECT_EQ(iterator.next(), 1);
    lines.add(3);
    EXPECT_EQ(iterator.next(), 3);
    lines.remove(5);
    EXPECT_FALSE(iterator.hasNext());
    lines.add(0);
    EXPECT_FALSE(iterator.hasNext());
    EXPECT_THROW(iterator.remove(), UnsupportedOperationException);
}

TEST(CompactLinesTest, MemoryFollowsLinesPresent) {
    CompactLines lines{2000000000};
    EXPECT_EQ(lines.pageCount(), 1U);
    lines.remove(2000000000);
    EXPECT_EQ(lines.pageCount(), 0U);
    EXPECT_TRUE(lines.isEmpty());
}

TEST(CompactLinesTest, SetsAreObjectsNotValues) {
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
