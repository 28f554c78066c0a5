#include "foundation/collections/CounterSet.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/collections/Pair.hpp"

namespace quorvane::foundation::collections {
namespace {

TEST(CounterSetTest, CountsInFirstIncrementOrder) {
    CounterSet<std::string> counts;
    EXPECT_EQ(counts.getValue("never"), 0);
    EXPECT_EQ(counts.inc("b"), 1);
    EXPECT_EQ(counts.inc("b"), 2);
    EXPECT_EQ(counts.inc("a", 0), 0);
    EXPECT_EQ(counts.toString(), "{b=2, a=0}");
    EXPECT_EQ(counts.getTotal(), 2);
    EXPECT_EQ(counts.entries()[1].toString(), "(a,0)");
    auto iterator = counts.iterator();
    EXPECT_EQ(iterator.next().getFirst(), "b");
    EXPECT_THROW(iterator.remove(), quorvane::foundation::errors::UnsupportedOperationException);
    EXPECT_EQ(counts.inc("b", 2147483647), -2147483647);  // counts wrap at 32 bits

    counts.clear();
    EXPECT_EQ(counts.getValue("b"), 0);
    EXPECT_TRUE(counts.entries().empty());
    EXPECT_EQ(counts.getTotal(), 0);
}

TEST(CounterSetTest, EqualityIgnoresOrder) {
    CounterSet<int> first;
    CounterSet<int> second;
    first.inc(1);
    first.inc(2, 5);
    second.inc(2, 5);
    second.inc(1);
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first.hashCode(), second.hashCode());
    second.inc(1);
    EXPECT_FALSE(first == second);
}

TEST(PairTest, EqualityHashTextAndOrder) {
    Pair<int, int> pair(2, 3);
    EXPECT_EQ(pair.hashCode(), 3041);
    EXPECT_EQ(pair.toString(), "(2,3)");
    EXPECT_TRUE(pair.clone() == pair);

    using Optional = Pair<std::shared_ptr<int>, std::shared_ptr<int>>;
    Optional absent(nullptr, nullptr);
    EXPECT_EQ(absent.hashCode(), 1014);
    EXPECT_EQ(absent.toString(), "(null,null)");
    EXPECT_TRUE(absent == Optional(nullptr, nullptr));
    Optional present(std::make_shared<int>(1), nullptr);
    EXPECT_FALSE(absent == present);
    EXPECT_LT(absent.compareTo(present), 0);
    EXPECT_GT(present.compareTo(absent), 0);
    using Named = Pair<int, std::string>;
    EXPECT_LT(Named(1, "b").compareTo(Named(1, "c")), 0);
    auto shared = std::make_shared<int>(7);
    EXPECT_EQ(Optional(shared, nullptr).clone().getFirst().get(), shared.get());
}

}  // namespace
}  // namespace quorvane::foundation::collections
