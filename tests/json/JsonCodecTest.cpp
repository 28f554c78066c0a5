#include "json/JsonMapper.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/errors/AssertionError.hpp"
#include "json/JsonProcessingException.hpp"

namespace quorvane::json::codec_test {

using quorvane::foundation::lines::CompactLines;
using ::testing::HasSubstr;

enum class EShade { LIGHT, DARK };

}  // namespace quorvane::json::codec_test

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::json::codec_test::EShade> {
    static constexpr std::string_view typeName = "EShade";
    static constexpr std::array<std::string_view, 2> names = {"LIGHT", "DARK"};
};

namespace quorvane::json::codec_test {

/** A record read by assigning fields. */
struct Sample {
    int count = 0;
    std::int64_t big = 0;
    double ratio = 0;
    bool flag = false;
    std::string name;
    std::optional<std::string> note;
    EShade shade = EShade::LIGHT;
    std::vector<int> numbers;
    std::map<std::string, std::optional<int>> table;
    CompactLines lines;
    std::optional<CompactLines> ranges;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<Sample>("Sample", "halvenot.test")
            .withFields(field<&Sample::count>("count"), field<&Sample::big>("big"), field<&Sample::ratio>("ratio"),
                        field<&Sample::flag>("flag"), field<&Sample::name>("name"),
                        field<&Sample::note>("note").nullable(), field<&Sample::shade>("shade"),
                        field<&Sample::numbers>("numbers"), field<&Sample::table>("table"),
                        field<&Sample::lines>("lines"), field<&Sample::ranges>("ranges").asLineRanges());
    }
};

/** An immutable record read through its creator, with a field set afterwards. */
class Point {
public:
    Point(int x, std::optional<std::string> label) : label_(std::move(label)), x_(x) {}

    int x() const { return x_; }
    const std::optional<std::string>& label() const { return label_; }
    const std::vector<std::string>& tags() const { return tags_; }

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<Point>("Point", "halvenot.test")
            .withFields(field<&Point::label_>("label").json("name"), field<&Point::x_>("x"),
                        field<&Point::tags_>("tags"), field<&Point::COUNTER>("COUNTER"),
                        field<&Point::cache_>("cache").transient())
            .createdBy([](int x, std::optional<std::string> label) { return Point(x, std::move(label)); }, "x",
                       "name");
    }

private:
    static constexpr int COUNTER = 7;
    std::optional<std::string> label_;
    int x_;
    std::vector<std::string> tags_;
    int cache_ = 42;
};

const JsonMapper SHARED(JsonOptions::sharedConventions());
const JsonMapper STRICT(JsonOptions::strictReader());

TEST(JsonCodecTest, WritesCompactInDescriptionOrderWithoutAbsentMembers) {
    Sample sample;
    sample.count = -3;
    sample.big = 9007199254740993LL;
    sample.ratio = 1.0;
    sample.flag = true;
    sample.name = "a\"b\\c\n\x01/\xc3\xa9";
    sample.shade = EShade::DARK;
    sample.numbers = {1, 2};
    sample.table = {{"k", 1}, {"none", std::nullopt}};
    sample.lines = CompactLines{3, 1};
    sample.ranges = CompactLines{1, 2, 3, 5};
    EXPECT_EQ(SHARED.writeValueAsString(sample),
              R"({"count":-3,"big":9007199254740993,"ratio":1.0,"flag":true,"name":"a\"b\\c\n\u0001/)"
              "\xc3\xa9"
              R"(","shade":"DARK","numbers":[1,2],"table":{"k":1},"lines":[1,3],"ranges":"1-3,5"})");

    JsonOptions ranges = JsonOptions::reportWriter();
    EXPECT_THAT(JsonMapper(ranges).writeValueAsString(sample), HasSubstr(R"("lines":"1,3")"));
}

TEST(JsonCodecTest, WritesNumbersExactly) {
    struct Case {
        double value;
        std::string text;
    };
    for (const Case& c : {Case{1.0, "1.0"}, Case{0.5, "0.5"}, Case{-2.0, "-2.0"}, Case{1e21, "1e21"},
                          Case{123456789.0, "123456789.0"}, Case{0.1, "0.1"}}) {
        EXPECT_EQ(SHARED.writeValueAsString(c.value), c.text);
    }
    EXPECT_EQ(SHARED.writeValueAsString(std::int64_t{-9223372036854775807LL - 1}), "-9223372036854775808");
    EXPECT_EQ(SHARED.writeValueAsString(std::uint64_t{18446744073709551615ULL}), "18446744073709551615");
    EXPECT_THROW(SHARED.writeValueAsString(std::numeric_limits<double>::quiet_NaN()), JsonProcessingException);
}

TEST(JsonCodecTest, RepairsInvalidUtf8WhenWriting) {
    EXPECT_EQ(SHARED.writeValueAsString(std::string("a\xff")), "\"a\xef\xbf\xbd\"");
}

TEST(JsonCodecTest, ReadsBackWhatItWrites) {
    std::string text =
        R"({"count":-3,"big":9007199254740993,"ratio":0.25,"flag":true,"name":"x","note":"n","shade":"DARK",)"
        R"("numbers":[1,2],"table":{"k":1,"z":null},"lines":[3,1,3],"ranges":"1-3,5"})";
    auto sample = SHARED.readValue<Sample>(text);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->count, -3);
    EXPECT_EQ(sample->big, 9007199254740993LL);
    EXPECT_EQ(sample->ratio, 0.25);
    EXPECT_TRUE(sample->flag);
    EXPECT_EQ(sample->note, "n");
    EXPECT_EQ(sample->shade, EShade::DARK);
    EXPECT_EQ(sample->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(sample->table.at("k"), 1);
    EXPECT_EQ(sample->table.at("z"), std::nullopt);
    EXPECT_EQ(sample->lines.toString(), "1,3");
    ASSERT_TRUE(sample->ranges);
    EXPECT_EQ(sample->ranges->toString(), "1,2,3,5");
}

TEST(JsonCodecTest, MissingAndNullMembersGiveEmptyOrAbsentValues) {
    auto sample = SHARED.readValue<Sample>(R"({"name":null,"note":null,"numbers":null,"ranges":null,"unknown":[{}]})");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->count, 0);
    EXPECT_EQ(sample->name, "");
    EXPECT_EQ(sample->note, std::nullopt);
    EXPECT_TRUE(sample->numbers.empty());
    EXPECT_FALSE(sample->ranges.has_value());
    EXPECT_FALSE(SHARED.readValue<Sample>("null").has_value());
}

TEST(JsonCodecTest, CreatorRecordsTakeTheirKeysInAnyOrder) {
    auto point = SHARED.readValue<Point>(R"({"tags":["a"],"name":"p","x":4,"cache":1,"COUNTER":3})");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x(), 4);
    EXPECT_EQ(point->label(), "p");
    EXPECT_EQ(point->tags(), std::vector<std::string>{"a"});
    EXPECT_EQ(SHARED.writeValueAsString(*point), R"({"name":"p","x":4,"tags":["a"]})");

    auto empty = SHARED.readValue<Point>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->x(), 0);
    EXPECT_EQ(empty->label(), std::nullopt);
    EXPECT_EQ(SHARED.writeValueAsString(*empty), R"({"x":0,"tags":[]})");
}

TEST(JsonCodecTest, EnumerationsFollowTheOptionSet) {
    for (const char* text : {R"({"shade":"dark"})", R"({"shade":"Dark"})", R"({"shade":"DARK"})"}) {
        EXPECT_EQ(SHARED.readValue<Sample>(text)->shade, EShade::DARK) << text;
    }
    EXPECT_EQ(STRICT.readValue<Sample>(R"({"shade":"DARK"})")->shade, EShade::DARK);
    try {
        STRICT.readValue<Sample>(R"({"shade":"dark"})");
        FAIL();
    } catch (const JsonProcessingException& e) {
        EXPECT_THAT(*e.getMessage(), HasSubstr("not one of the values accepted [LIGHT, DARK]"));
        EXPECT_THAT(*e.getMessage(), HasSubstr("path $.shade"));
    }
}

TEST(JsonCodecTest, StrictReaderRefusesUnknownMembers) {
    try {
        STRICT.readValue<Point>(R"({"x":1,"y":2})");
        FAIL();
    } catch (const JsonProcessingException& e) {
        EXPECT_THAT(*e.getMessage(), HasSubstr("Unrecognized field \"y\" (Point)"));
    }
    EXPECT_TRUE(SHARED.readValue<Point>(R"({"x":1,"y":{"deep":[1,[2]]}})"));
}

TEST(JsonCodecTest, MismatchedValuesFailWithTypeAndPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{R"({"numbers":{}})", "Cannot read vector from a JSON object (at line 1, column 12, path $.numbers)"},
             Case{R"({"count":"x"})", "not a valid number"},
             Case{R"({"count":3000000000})", "Numeric value (3000000000) out of range of int"},
             Case{R"({"name":[1]})", "Cannot read string from a JSON array"},
             Case{R"({"lines":"1-3"})", "Expected start of array"},
             Case{R"({"lines":[1,-2]})", "bitIndex < 0: -2"},
             Case{R"({"ranges":[1]})", "Cannot read a line range string from a JSON array"},
             Case{R"({"numbers":[1,"a"]})", "path $.numbers[1]"},
         }) {
        try {
            SHARED.readValue<Sample>(c.text);
            ADD_FAILURE() << c.text;
        } catch (const JsonProcessingException& e) {
            EXPECT_THAT(*e.getMessage(), HasSubstr(c.message)) << c.text;
        }
    }
}

TEST(JsonCodecTest, ScalarCoercions) {
    auto sample = SHARED.readValue<Sample>(R"({"count":"12","ratio":"2.5","flag":1,"name":17,"big":2.9,"numbers":[1.7]})");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->count, 12);
    EXPECT_EQ(sample->ratio, 2.5);
    EXPECT_TRUE(sample->flag);
    EXPECT_EQ(sample->name, "17");
    EXPECT_EQ(sample->big, 2);
    EXPECT_EQ(sample->numbers, std::vector<int>{1});
}

TEST(JsonCodecTest, MalformedRangeTextIsAnAssertionError) {
    EXPECT_THROW(SHARED.readValue<Sample>(R"({"ranges":"1-2-3"})"), quorvane::foundation::errors::AssertionError);
    EXPECT_THROW(SHARED.readValue<Sample>(R"({"ranges":true})"), quorvane::foundation::errors::AssertionError);
    EXPECT_EQ(SHARED.readValue<Sample>(R"({"ranges":7})")->ranges->toString(), "7");
}

}  // namespace quorvane::json::codec_test
