#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/collections/CollectionUtils.hpp"

namespace quorvane::foundation::collections {
namespace {

using quorvane::foundation::errors::IllegalArgumentException;
using quorvane::foundation::errors::IndexOutOfBoundsException;
using quorvane::foundation::errors::UnsupportedOperationException;

TEST(UnmodifiableViewsTest, ViewsShowLaterChangesAndRefuseTheirOwn) {
    std::vector<int> list;
    auto view = CollectionUtils::asUnmodifiable(list);
    EXPECT_TRUE(view.isEmpty());
    EXPECT_FALSE(view.iterator().hasNext());
    EXPECT_TRUE(view == std::vector<int>{});
    list = {1, 2, 3};
    EXPECT_EQ(view.size(), 3u);
    EXPECT_EQ(view.get(2), 3);
    EXPECT_EQ(view.indexOf(2), 1);
    EXPECT_EQ(view.lastIndexOf(9), -1);
    EXPECT_EQ(view.toString(), "[1, 2, 3]");

    EXPECT_THROW(view.add(4), UnsupportedOperationException);
    EXPECT_THROW(view.clear(), UnsupportedOperationException);
    EXPECT_THROW(view.iterator().remove(), UnsupportedOperationException);
    EXPECT_THROW(view.listIterator().set(0), UnsupportedOperationException);
    auto sub = view.subList(1, 3);
    EXPECT_EQ(sub.toArray(), (std::vector<int>{2, 3}));
    EXPECT_THROW(sub.add(5), UnsupportedOperationException);
    EXPECT_THROW(view.get(3), IndexOutOfBoundsException);
    EXPECT_THROW(view.subList(2, 1), IndexOutOfBoundsException);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    auto iterator = view.listIterator(1);
    EXPECT_TRUE(iterator.hasPrevious());
    EXPECT_EQ(iterator.next(), 2);
    EXPECT_EQ(iterator.previous(), 2);
    EXPECT_EQ(iterator.previousIndex(), 0);
}

TEST(UnmodifiableViewsTest, EqualityFollowsTheWrappedCollection) {
    std::vector<int> a = {1, 2};
    std::vector<int> b = {1, 2};
    auto first = CollectionUtils::asUnmodifiable(a);
    auto second = CollectionUtils::asUnmodifiable(b);
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first.hashCode(), second.hashCode());
    EXPECT_EQ(first.hashCode(), 31 * (31 * 1 + 1) + 2);

    std::set<int> set = {3, 1};
    EXPECT_TRUE(CollectionUtils::asUnmodifiable(set) == std::set<int>({1, 3}));
    EXPECT_EQ(CollectionUtils::asUnmodifiable(set).hashCode(), 4);
}

TEST(UnmodifiableViewsTest, MapViewsAreReadOnlyInTurn) {
    std::map<std::string, int> map = {{"x", 1}, {"y", 2}};
    auto view = CollectionUtils::asUnmodifiable(map);
    EXPECT_TRUE(view.containsKey("x"));
    EXPECT_EQ(*view.get("y"), 2);
    EXPECT_EQ(view.get("z"), nullptr);
    const std::map<std::string, int> same = {{"x", 1}, {"y", 2}};
    EXPECT_TRUE(view == same);
    EXPECT_THROW(view.keySet().remove("x"), UnsupportedOperationException);
    EXPECT_THROW(view.values().remove(1), UnsupportedOperationException);
    EXPECT_THROW(view.put("z", 3), UnsupportedOperationException);
    EXPECT_EQ(view.toString(), "{x=1, y=2}");
    EXPECT_EQ(view.values().toArray(), (std::vector<int>{1, 2}));
}

TEST(UnmodifiableViewsTest, NullContainersAreRefused) {
    const std::vector<int>* none = nullptr;
    const std::map<int, int>* noMap = nullptr;
    try {
        CollectionUtils::asUnmodifiable(none);
        FAIL();
    } catch (const IllegalArgumentException& e) {
        EXPECT_EQ(e.getMessage(), "Underlying collection may not be null!");
    }
    try {
        CollectionUtils::asUnmodifiable(noMap);
        FAIL();
    } catch (const IllegalArgumentException& e) {
        EXPECT_EQ(e.getMessage(), "Underlying map may not be null!");
    }
}

TEST(CollectionUtilsTest, UnionsAndSharedEmptyCollections) {
    std::set<std::string> first = {"a", "b"};
    std::vector<std::string> more = {"b", "c"};
    const std::vector<std::string>* absent = nullptr;
    auto union_ = CollectionUtils::unionSet(first, &more, absent);
    EXPECT_EQ(union_.size(), 3u);
    EXPECT_EQ(CollectionUtils::unionSet(first, absent).size(), 2u);
    auto list = CollectionUtils::unionCollection([] { return std::vector<std::string>(); }, more, &more);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_TRUE(CollectionUtils::emptyList<int>().isEmpty());
    EXPECT_EQ(&CollectionUtils::emptyList<int>(), &CollectionUtils::emptyList<int>());
    EXPECT_THROW(CollectionUtils::emptySet<int>().add(1), UnsupportedOperationException);
}

}  // namespace
}  // namespace quorvane::foundation::collections
