#include "json/JsonUtils.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/reflect/TypeDescriptors.hpp"

namespace quorvane::json::utils_test {

using quorvane::foundation::errors::HalvenotException;
using quorvane::foundation::errors::IOException;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Entry {
    std::string name;
    std::vector<int> list;
    std::optional<std::string> note;
    static constexpr int VERSION = 1;
    int cache = 0;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<Entry>("Entry", "halvenot.test")
            .withFields(field<&Entry::name>("name"), field<&Entry::list>("list"), field<&Entry::note>("note").nullable(),
                        field<&Entry::VERSION>("VERSION"), field<&Entry::cache>("cache").transient());
    }
};

std::string failureOf(std::string_view text) {
    try {
        JsonUtils::deserializeFromJson<Entry>(text);
    } catch (const JsonSerializationException& e) {
        return *e.getMessage();
    }
    return "no failure";
}

/** A character stream that fails after handing out some text. */
class FailingSource : public JsonInputSource {
public:
    explicit FailingSource(std::optional<std::string> message) : message_(std::move(message)) {}
    std::size_t read(char* buffer, std::size_t) override {
        if (!started_) {
            started_ = true;
            buffer[0] = '{';
            return 1;
        }
        if (message_) {
            throw IOException(*message_);
        }
        throw IOException();
    }

private:
    std::optional<std::string> message_;
    bool started_ = false;
};

TEST(JsonUtilsTest, FailureMessagesAppendTheCauseInBrackets) {
    IOException withMessage("m");
    IOException withoutMessage;
    EXPECT_EQ(HalvenotException::createMessage("x", nullptr), "x");
    EXPECT_EQ(HalvenotException::createMessage("x", &withoutMessage), "x");
    EXPECT_EQ(HalvenotException::createMessage("x", &withMessage), "x[m]");
    JsonSerializationException failure("Outer", withMessage);
    EXPECT_EQ(failure.getMessage(), "Outer[m]");
    EXPECT_EQ(failure.toString(), "JsonSerializationException: Outer[m]");
    EXPECT_EQ(failure.getCause()->typeName(), "IOException");
    const HalvenotException& base = failure;
    EXPECT_EQ(base.typeName(), "JsonSerializationException");
}

TEST(JsonUtilsTest, InvalidJsonIsReportedWithTheLibraryDescription) {
    for (std::string_view text : {"", "   ", "{", "[1,,2]", "{\"name\":}", "# comment\n{}", "{\"name\" 1}"}) {
        std::string message = failureOf(text);
        EXPECT_THAT(message, StartsWith("Input was invalid JSON.[")) << text;
        EXPECT_THAT(message, EndsWith(")]")) << text;
    }
    EXPECT_EQ(failureOf(""), "Input was invalid JSON.[The document is empty. (at line 1, column 1)]");
    EXPECT_EQ(failureOf("{\n  \"list\": [1,,2]}"), "Input was invalid JSON.[Invalid value. (at line 2, column 14)]");
    EXPECT_THAT(failureOf(R"({"list":"x"})"), HasSubstr("Cannot read vector from a JSON string"));
}

TEST(JsonUtilsTest, OtherFailuresAreTroubleDuringProcessing) {
    auto messageOf = [](std::optional<std::string> streamMessage) {
        FailingSource source(std::move(streamMessage));
        try {
            JsonUtils::deserializeFromJson<Entry>(source);
        } catch (const JsonSerializationException& e) {
            EXPECT_EQ(e.getCause()->typeName(), "IOException");
            return *e.getMessage();
        }
        return std::string("no failure");
    };
    EXPECT_EQ(messageOf("disk gone"), "Trouble during JSON processing: disk gone[disk gone]");
    EXPECT_EQ(messageOf(std::nullopt), "Trouble during JSON processing: null");
}

TEST(JsonUtilsTest, SafeConvertRunsAFunctionWithTheSharedMapper) {
    quorvane::foundation::functional::FunctionWithException<const JsonMapper&, int, IOException> readCount(
        [](const JsonMapper& mapper) { return *mapper.readValue<int>("41") + 1; });
    EXPECT_EQ(JsonUtils::safeConvert(readCount), 42);
    EXPECT_THROW(JsonUtils::safeConvert([](const JsonMapper&) -> int { throw IOException("x"); }),
                 JsonSerializationException);
}

TEST(JsonUtilsTest, NullReadsAsNoValue) {
    EXPECT_FALSE(JsonUtils::deserializeFromJson<Entry>("null").has_value());
    EXPECT_FALSE(JsonUtils::deserializeFromJson<std::vector<Entry>>(" null ").has_value());
}

TEST(JsonUtilsTest, RelaxedSyntaxReadsLikeItsStrictForm) {
    const std::string strict = JsonUtils::serializeToJSON(
        *JsonUtils::deserializeFromJson<Entry>(R"({"name":"a'b\"c","list":[1,2],"note":"n"})"));
    EXPECT_EQ(strict, R"({"name":"a'b\"c","list":[1,2],"note":"n"})");
    for (std::string_view relaxed : {
             "// leading comment\n{name: 'a\\'b\"c', list: [1, 2,], note: 'n',}",
             "{/* c */ 'name' : \"a'b\\\"c\", $list_: 0, list: [1, 2], note: 'n'}",
             "{\"name\":\"a'b\\\"c\",\"list\":[1,2],\"note\":\"n\"} trailing text {",
         }) {
        auto entry = JsonUtils::deserializeFromJson<Entry>(relaxed);
        ASSERT_TRUE(entry) << relaxed;
        EXPECT_EQ(JsonUtils::serializeToJSON(*entry), strict) << relaxed;
    }
    auto rootString = JsonUtils::deserializeFromJson<std::string>("'single'");
    EXPECT_EQ(rootString, "single");
}

TEST(JsonUtilsTest, RelaxedSyntaxRefusesWhatItDoesNotCover) {
    for (std::string_view text : {"[1,,2]", "[,]", "{,}", "{\"a\":1,,}", "# c\n{}", "{1a: 2}", "{name: 'open}",
                                  "{name 'x'}", "{\"a\": tru}", "{a: b}"}) {
        EXPECT_THAT(failureOf(text), StartsWith("Input was invalid JSON.[")) << text;
    }
    EXPECT_TRUE(JsonUtils::deserializeFromJson<std::vector<int>>("[1] [").has_value());
    JsonMapper strict(JsonOptions::strictReader());
    EXPECT_THROW(strict.readValue<Entry>("{name: 'x'}"), JsonProcessingException);
    EXPECT_THROW(strict.readValue<Entry>("/* c */ {}"), JsonProcessingException);
    EXPECT_THROW(strict.readValue<std::vector<int>>("[1,]"), JsonProcessingException);
    EXPECT_TRUE(strict.readValue<Entry>("{} // not read"));
}

TEST(JsonUtilsTest, LoneSurrogateEscapesReadAsReplacementCharacters) {
    struct Case {
        std::string_view json;
        std::string_view text;
    };
    for (const Case& c : {
             Case{R"("\ud800")", "\xEF\xBF\xBD"},
             Case{R"("\udc00x")", "\xEF\xBF\xBDx"},
             Case{R"("a\ud800\n")", "a\xEF\xBF\xBD\n"},
             Case{R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
             Case{R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
             Case{R"('\ud800')", "\xEF\xBF\xBD"},
             Case{"\"\xff\"", "\xEF\xBF\xBD"},
         }) {
        EXPECT_EQ(JsonUtils::deserializeFromJson<std::string>(c.json), std::string(c.text)) << c.json;
    }
}

/** Hands out its text a few bytes at a time. */
class TrickleSource : public JsonInputSource {
public:
    TrickleSource(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        std::size_t count = std::min({piece_, capacity, text_.size()});
        text_.copy(buffer, count);
        text_.remove_prefix(count);
        return count;
    }

private:
    std::string_view text_;
    std::size_t piece_;
};

struct Bag {
    std::map<std::string, std::string> strings;
    std::vector<int> list;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<Bag>("Bag", "halvenot.test").withFields(field<&Bag::strings>("strings"), field<&Bag::list>("list"));
    }
};

TEST(JsonUtilsTest, RelaxedInputReadsTheSameInAnyPieces) {
    std::string many;
    for (int i = 0; i < 5000; ++i) {
        many += "'k" + std::to_string(i) + "': 'v\\ud800\\'" + std::to_string(i) + "', /* c */ u" + std::to_string(i) +
                ": \"w\", // line\n";
    }
    std::vector<std::string> texts = {
        "// c\n{strings: {a: 'a\\'b\"c', n: 'n\\ud800\\udc00\\ud800\\u0041',}, list: [1, 2,],}",
        R"({"strings":{"x":"\ud800\ud800\ud800","y":'\udc00'}} trailing)",
        "{strings: {" + many + "end: 'end'}, list: [3]}",
    };
    for (const std::string& text : texts) {
        auto whole = JsonUtils::deserializeFromJson<Bag>(text);
        ASSERT_TRUE(whole) << text;
        for (std::size_t piece : {1, 3, 17, 4096}) {
            TrickleSource source(text, piece);
            auto pieces = JsonUtils::deserializeFromJson<Bag>(source);
            ASSERT_TRUE(pieces) << piece;
            EXPECT_EQ(pieces->strings, whole->strings) << "pieces of " << piece;
            EXPECT_EQ(pieces->list, whole->list) << "pieces of " << piece;
        }
    }
    EXPECT_EQ(JsonUtils::deserializeFromJson<Bag>(texts[0])->strings.at("n"), "n\xF0\x90\x80\x80\xEF\xBF\xBD" "A");
    EXPECT_EQ(JsonUtils::deserializeFromJson<Bag>(texts[2])->strings.at("k4999"), "v\xEF\xBF\xBD'4999");
}

TEST(JsonUtilsTest, ReadsVeryLongStrings) {
    std::string text = "\"" + std::string(30'000'000, 'x') + "\"";
    EXPECT_EQ(JsonUtils::deserializeFromJson<std::string>(text)->size(), 30'000'000u);
}

TEST(JsonUtilsTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    std::string deep = "{\"unknown\":" + std::string(200'000, '[');
    EXPECT_THAT(failureOf(deep), HasSubstr("Document nesting depth (1001) exceeds the maximum allowed (1000)"));
    std::string skipped = R"({"unknown":)" + std::string(990, '[') + std::string(990, ']') + R"(,"name":"n"})";
    EXPECT_EQ(JsonUtils::deserializeFromJson<Entry>(skipped)->name, "n");
}

TEST(JsonUtilsTest, WritingFailuresAreRuntimeExceptions) {
    try {
        JsonUtils::serializeToJSON(std::numeric_limits<double>::infinity());
        FAIL();
    } catch (const JsonUtils::JsonSerializationRuntimeException& e) {
        EXPECT_THAT(*e.getMessage(), StartsWith("JsonProcessingException: "));
        EXPECT_EQ(e.getCause()->typeName(), "JsonProcessingException");
    }
}

TEST(JsonUtilsTest, StaticTransientAndGeneratedFieldsAreNotSerialized) {
    const auto& type = quorvane::foundation::reflect::typeDescriptor<Entry>();
    std::vector<std::string> serialized;
    for (const auto& field : type.declaredFields()) {
        if (!JsonUtils::isNotSerialized(field)) {
            serialized.emplace_back(field.name);
        }
    }
    EXPECT_EQ(serialized, (std::vector<std::string>{"name", "list", "note"}));
    EXPECT_EQ(JsonUtils::serializeToJSON(Entry{"a", {}, std::nullopt, 5}), R"({"name":"a","list":[]})");
}

}  // namespace quorvane::json::utils_test
