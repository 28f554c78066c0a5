#include "foundation/collections/InsertionOrderedMap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::foundation::collections {
namespace {

using TextMap = InsertionOrderedMap<std::string, int>;

// The map keeps its own copy of text keys, packed into blocks: every key must read back
// intact after the blocks fill up and the index grows, after the map is moved, and for the
// awkward keys (empty, a NUL byte, one larger than a block).
TEST(InsertionOrderedMapTest, TextKeysStayIntactAndInInsertionOrder) {
    std::vector<std::string> keys = {"", std::string("a\0b", 3), std::string(40000, 'x')};
    for (int i = 0; i < 5000; ++i) {
        keys.push_back("src/module_" + std::to_string(i % 37) + "/File" + std::to_string(i) + ".cpp");
    }
    keys.push_back(std::string(70000, 'y'));

    TextMap filled;
    std::vector<const int*> values;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string source = keys[i];
        values.push_back(&filled.getOrCreate(std::string_view(source), [i] { return static_cast<int>(i); }));
        source.assign(source.size(), '#');  // the map must not refer to the caller's text
    }
    TextMap map(std::move(filled));

    ASSERT_EQ(map.size(), keys.size());
    std::size_t position = 0;
    for (const auto& [key, value] : map) {
        EXPECT_EQ(key, keys[position]) << position;
        EXPECT_EQ(value, static_cast<int>(position));
        ++position;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(map.find(keys[i]), values[i]) << i;
        EXPECT_EQ(map.at(i).first, keys[i]);
    }
    EXPECT_EQ(map.getOrCreate("src/module_3/File3.cpp", [] { return -1; }), 6);
    EXPECT_EQ(map.find("src/module_3/File3.cp"), nullptr);
    EXPECT_EQ(map.find(std::string("absent")), nullptr);

    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(""), nullptr);
    map.put("again", 1);
    EXPECT_EQ(map.at(0).first, "again");
    EXPECT_EQ(*map.find("again"), 1);
}

}  // namespace
}  // namespace quorvane::foundation::collections
