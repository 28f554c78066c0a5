#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/JsonUtils.hpp"

namespace quorvane::json::forms_test {

using quorvane::foundation::lines::CompactLines;
using ::testing::HasSubstr;

struct Lines {
    std::optional<CompactLines> ranges;
    std::optional<CompactLines> array;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<Lines>("Lines", "halvenot.test")
            .withFields(field<&Lines::ranges>("ranges").asLineRanges(), field<&Lines::array>("array"));
    }
};

Lines read(const std::string& text) { return *JsonUtils::deserializeFromJson<Lines>(text); }

std::string write(CompactLines ranges, CompactLines array) {
    Lines lines{std::move(ranges), std::move(array)};
    return JsonUtils::serializeToJSON(lines);
}

TEST(LineSetFormsTest, WritesBothForms) {
    EXPECT_EQ(write(CompactLines{}, CompactLines{}), R"({"ranges":"","array":[]})");
    EXPECT_EQ(write(CompactLines{1, 2, 3, 5, 7, 8, 9}, CompactLines{9, 1}), R"({"ranges":"1-3,5,7-9","array":[1,9]})");
    EXPECT_EQ(write(CompactLines{0}, CompactLines{0}), R"({"ranges":"0","array":[0]})");
    EXPECT_EQ(JsonMapper(JsonOptions::reportWriter()).writeValueAsString(Lines{std::nullopt, CompactLines{4, 5}}),
              R"({"array":"4-5"})");
}

TEST(LineSetFormsTest, ReadsRangeTextAndNumberArrays) {
    struct Case {
        std::string json;
        std::string lines;
    };
    for (const Case& c : {Case{R"({"ranges":""})", ""}, Case{R"({"ranges":"0"})", ""}, Case{R"({"ranges":"0-3"})", "0,1,2,3"},
                          Case{R"({"ranges":"1, 3 - 5 ,,7"})", "1,3,4,5,7"}, Case{R"({"ranges":7})", "7"},
                          Case{R"({"ranges":0})", ""}, Case{R"({"array":[3,1,3]})", "1,3"},
                          Case{R"({"array":[1.9,"2"]})", "1,2"}, Case{R"({"array":[]})", ""}}) {
        Lines lines = read(c.json);
        const auto& set = lines.ranges ? lines.ranges : lines.array;
        ASSERT_TRUE(set) << c.json;
        EXPECT_EQ(set->toString(), c.lines) << c.json;
    }
    Lines none = read(R"({"ranges":null,"array":null})");
    EXPECT_FALSE(none.ranges);
    EXPECT_FALSE(none.array);
}

TEST(LineSetFormsTest, RefusesValuesOfTheWrongShape) {
    struct Case {
        std::string json;
        std::string message;
    };
    for (const Case& c : {Case{R"({"array":"1-3"})", "Expected start of array"}, Case{R"({"array":{}})", "Expected start of array"},
                          Case{R"({"array":[true]})", "Cannot read int from a JSON boolean"},
                          Case{R"({"array":[3000000000]})", "out of range of int"},
                          Case{R"({"array":[-1]})", "bitIndex < 0: -1"},
                          Case{R"({"ranges":{"a":1}})", "Cannot read a line range string from a JSON object"}}) {
        try {
            JsonUtils::deserializeFromJson<Lines>(c.json);
            ADD_FAILURE() << c.json;
        } catch (const JsonSerializationException& e) {
            EXPECT_THAT(*e.getMessage(), HasSubstr(c.message)) << c.json;
        }
    }
}

}  // namespace quorvane::json::forms_test
