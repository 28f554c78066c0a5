#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/collections/IdentityHashSet.hpp"
#include "foundation/collections/ListMap.hpp"
#include "foundation/collections/SetMap.hpp"

namespace quorvane::foundation::collections {
namespace {

using ::testing::UnorderedElementsAre;

TEST(MultiMapTest, ListsKeepDuplicatesSetsCollapseThem) {
    ListMap<std::string, int> lists;
    SetMap<std::string, int> sets(ESetFactory::HASHSET);
    for (int value : {1, 2, 2}) {
        lists.add("a", value);
        sets.add("a", value);
    }
    lists.add("b", 2);
    sets.add("b", 2);
    EXPECT_EQ(*lists.getCollection("a"), (std::vector<int>{1, 2, 2}));
    EXPECT_THAT(*sets.getCollection("a"), UnorderedElementsAre(1, 2));
    EXPECT_THAT(lists.getValues(), UnorderedElementsAre(1, 2, 2, 2));
    EXPECT_THAT(sets.getValues(), UnorderedElementsAre(1, 2));
    EXPECT_EQ(lists.getCollection("never"), nullptr);
}

TEST(MultiMapTest, AddAllCreatesKeysButSkipsAbsentCollections) {
    ListMap<std::string, int> map;
    EXPECT_FALSE(map.addAll("empty", std::vector<int>{}));
    ASSERT_NE(map.getCollection("empty"), nullptr);
    EXPECT_TRUE(map.getCollection("empty")->empty());

    std::map<std::string, std::optional<std::vector<int>>> source = {{"a", std::vector<int>{1, 2}}, {"b", std::nullopt}};
    ListMap<std::string, int> filled(source);
    EXPECT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled.toString(), "{a=[1, 2]}");

    auto keys = map.getKeys();
    map.add("later", 1);
    EXPECT_TRUE(keys.contains("later"));
    EXPECT_THROW(keys.add("x"), quorvane::foundation::errors::UnsupportedOperationException);
}

TEST(MultiMapTest, EqualityAndHash) {
    ListMap<std::string, int> first;
    ListMap<std::string, int> second;
    ListMap<std::string, int> reordered;
    for (auto* map : {&first, &second}) {
        map->add("a", 1);
        map->add("a", 2);
    }
    reordered.add("a", 2);
    reordered.add("a", 1);
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first.hashCode(), second.hashCode());
    EXPECT_FALSE(first == reordered);

    ListMap<std::string, int> emptyList;
    SetMap<std::string, int> emptySet(ESetFactory::HASHSET);
    EXPECT_TRUE(emptyList == emptySet);
    emptyList.add("k", 1);
    emptySet.add("k", 1);
    EXPECT_FALSE(emptyList == emptySet);
}

TEST(MultiMapTest, IdentitySetsTellDistinctObjectsApart) {
    auto one = std::make_shared<std::string>("same");
    auto other = std::make_shared<std::string>("same");
    SetMap<int, std::shared_ptr<std::string>> byIdentity(ESetFactory::IDENTITY_HASHSET);
    SetMap<int, std::shared_ptr<std::string>> byValue(ESetFactory::HASHSET);
    for (auto* map : {&byIdentity, &byValue}) {
        map->add(1, one);
        map->add(1, other);
        map->add(1, one);
    }
    EXPECT_EQ(byIdentity.getCollection(1)->size(), 2u);
    EXPECT_EQ(byValue.getCollection(1)->size(), 1u);

    std::string a = "text";
    std::string b = "text";
    IdentityHashSet<std::string> set;
    EXPECT_TRUE(set.add(a));
    EXPECT_TRUE(set.add(b));
    EXPECT_FALSE(set.add(a));
    EXPECT_TRUE(set.add(static_cast<const std::string*>(nullptr)));
    std::string c = "text";
    EXPECT_FALSE(set.contains(c));
    IdentityHashSet<std::string> copy = set.clone();
    copy.add(c);
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_TRUE(copy.contains(a));
}

}  // namespace
}  // namespace quorvane::foundation::collections
