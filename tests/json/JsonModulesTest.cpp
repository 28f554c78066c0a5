#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/Color.hpp"
#include "json/JsonSerializationException.hpp"
#include "json/JsonUtils.hpp"

namespace {

using quorvane::json::JsonSerializationException;
using quorvane::json::JsonUtils;
using quorvane::foundation::collections::ListMap;
using quorvane::foundation::collections::SetMap;
using IntListMap = ListMap<std::string, int>;
using quorvane::foundation::collections::UnmodifiableCollection;
using quorvane::foundation::collections::UnmodifiableList;
using quorvane::foundation::collections::UnmodifiableMap;
using quorvane::foundation::collections::UnmodifiableSet;
using quorvane::foundation::text::Color;
using StringIntMap = std::map<std::string, int>;
using quorvane::foundation::errors::UnsupportedOperationException;
namespace reflect = quorvane::foundation::reflect;

struct Painted {
    std::optional<Color> color;
    static constexpr auto describeRecord() {
        return reflect::record<Painted>("Painted", "halvenot.engine.commons.util.modules")
            .withFields(reflect::field<&Painted::color>("color"));
    }
};

std::string colorOf(const std::string& json) {
    auto painted = JsonUtils::deserializeFromJson<Painted>(R"({"color":)" + json + "}");
    if (!painted->color) {
        return "absent";
    }
    return JsonUtils::serializeToJSON(*painted->color) + "/" + std::to_string(painted->color->getAlpha());
}

TEST(JsonModulesTest, ColoursAreHexadecimalStringsAndReadFromEitherTextForm) {
    EXPECT_EQ(JsonUtils::serializeToJSON(Color(255, 128, 0)), R"("#FF8000")");
    EXPECT_EQ(JsonUtils::serializeToJSON(Painted{Color(1, 2, 3, 4)}), R"({"color":"#010203"})");
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"("#ff8000")", R"("#FF8000"/255)"}, {R"("ORANGE")", R"("#FFC800"/255)"}, {R"("orange")", R"("#FFC800"/255)"},
        {R"("purple")", "absent"},            {"123", "absent"},                    {"true", "absent"},
        {"null", "absent"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colorOf(c.json), c.expected) << c.json;
    }
    // Where a colour must be present, a text that names none fails instead of making one up.
    EXPECT_THROW(JsonUtils::deserializeFromJson<std::vector<Color>>(R"(["red","purple"])"), JsonSerializationException);
    EXPECT_THROW(JsonUtils::deserializeFromJson<Painted>(R"({"color":{"r":1}})"), JsonSerializationException);
}

TEST(JsonModulesTest, ReadOnlyWrappersAreReadAsTheContainersTheyWrap) {
    auto list = JsonUtils::deserializeFromJson<UnmodifiableList<std::vector<int>>>("[3,1,3]");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->toString(), "[3, 1, 3]");
    EXPECT_THROW(list->add(4), UnsupportedOperationException);
    EXPECT_EQ(JsonUtils::deserializeFromJson<UnmodifiableList<std::vector<int>>>("[]")->size(), 0U);

    auto set = JsonUtils::deserializeFromJson<UnmodifiableSet<std::set<std::string>>>(R"(["b","a","b"])");
    EXPECT_EQ(set->toString(), "[a, b]");
    EXPECT_THROW(set->clear(), UnsupportedOperationException);

    auto collection = JsonUtils::deserializeFromJson<UnmodifiableCollection<std::vector<std::optional<std::string>>>>(
        R"(["x",null])");
    EXPECT_EQ(collection->toString(), "[x, null]");

    auto map = JsonUtils::deserializeFromJson<UnmodifiableMap<StringIntMap>>(R"({"y":2,"x":1,"y":3})");
    EXPECT_EQ(map->toString(), "{x=1, y=3}");
    EXPECT_EQ(JsonUtils::serializeToJSON(*map), R"({"x":1,"y":3})");
    EXPECT_EQ(JsonUtils::serializeToJSON(*list), "[3,1,3]");

    EXPECT_THROW(JsonUtils::deserializeFromJson<UnmodifiableList<std::vector<int>>>(R"("text")"),
                 JsonSerializationException);
    EXPECT_THROW(JsonUtils::deserializeFromJson<UnmodifiableMap<StringIntMap>>("[1]"),
                 JsonSerializationException);
}

TEST(JsonModulesTest, MultiMapsAreObjectsOfArrays) {
    ListMap<std::string, int> lists;
    lists.add("a", 1);
    lists.add("a", 2);
    lists.add("a", 2);
    lists.addAll("b", std::vector<int>());
    const std::string written = JsonUtils::serializeToJSON(lists);
    EXPECT_TRUE(written == R"({"a":[1,2,2],"b":[]})" || written == R"({"b":[],"a":[1,2,2]})") << written;
    auto readLists = JsonUtils::deserializeFromJson<ListMap<std::string, int>>(written);
    ASSERT_TRUE(readLists);
    EXPECT_EQ(*readLists->getCollection("a"), std::vector<int>({1, 2, 2}));
    EXPECT_TRUE(readLists->getCollection("b")->empty());

    auto sets = JsonUtils::deserializeFromJson<SetMap<std::string, int>>(R"({"k":[3,1,3],"x":null,"k":[3,1]})");
    ASSERT_TRUE(sets);
    EXPECT_EQ(sets->getCollection("k")->size(), 2U);
    EXPECT_EQ(sets->getCollection("x"), nullptr);
    EXPECT_TRUE(JsonUtils::deserializeFromJson<IntListMap>("{}")->getKeys().isEmpty());
    EXPECT_THROW(JsonUtils::deserializeFromJson<IntListMap>(R"({"a":"text"})"),
                 JsonSerializationException);
}

}  // namespace
