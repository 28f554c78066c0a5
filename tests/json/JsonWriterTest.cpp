#include "json/JsonWriter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/ByteArrayOutputStream.hpp"

namespace quorvane::json {
namespace {

std::string written(std::string_view text) {
    JsonWriter writer;
    writer.string(text);
    return writer.takeText();
}

TEST(JsonWriterTest, EscapesAndRepairsStringsWhereverTheSpecialBytesFall) {
    // Long enough that the wide scan, its byte-wise tail and the multi-byte pass all take part.
    const std::string run(20, 'a');
    struct Case {
        std::string text;
        std::string json;
    };
    for (const Case& c : std::vector<Case>{
             {"", R"("")"},
             {run + "\"" + run, "\"" + run + "\\\"" + run + "\""},
             {run + "\\\x1f\t", "\"" + run + "\\\\\\u001F\\t\""},
             {"\x7f" + run + "\n", "\"\x7f" + run + "\\n\""},
             {run + "\xc3\xa9" + run + "\"\x01", "\"" + run + "\xc3\xa9" + run + "\\\"\\u0001\""},
             {run + "\r\xff" + run + "\\", "\"" + run + "\\r\xef\xbf\xbd" + run + "\\\\\""},
             {"\xe2\x82" + run, "\"\xef\xbf\xbd" + run + "\""},
         }) {
        EXPECT_EQ(written(c.text), c.json) << c.text;
    }
}

TEST(JsonWriterTest, CollectsLargeDocumentsInMemoryAsItStreamsThem) {
    // Several megabytes, so the in-memory text spans many blocks and is joined at the end.
    auto write = [](JsonWriter& writer) {
        writer.startArray();
        for (int i = 0; i < 200000; ++i) {
            writer.startObject();
            writer.key("path");
            writer.string("src/module" + std::to_string(i % 97) + "/File\"" + std::to_string(i) + "\".cpp");
            writer.key("lines");
            writer.unescapedString(std::to_string(i) + "-" + std::to_string(i + 9));
            writer.key("count");
            writer.integer(-i);
            writer.endObject();
        }
        writer.endArray();
    };
    quorvane::foundation::io::ByteArrayOutputStream sink;
    JsonWriter streaming(sink);
    write(streaming);
    streaming.finish();

    JsonWriter collecting;
    write(collecting);
    std::string text = collecting.takeText();
    EXPECT_GT(text.size(), std::size_t{8} << 20);
    EXPECT_EQ(text, sink.bytes());

    collecting.integer(1);
    EXPECT_EQ(collecting.takeText(), "1");
    EXPECT_THROW(streaming.takeText(), quorvane::foundation::errors::IllegalStateException);
}

TEST(JsonWriterTest, CopiesArrayElementsWrittenElsewhereAmongItsOwn) {
    JsonWriter writer;
    writer.startObject();
    writer.key("a");
    writer.startArray();
    writer.elements("");
    writer.integer(1);
    writer.elements(R"({"b":2},"c")");
    writer.elements("");
    writer.elements("[3]");
    writer.endArray();
    writer.key("d");
    writer.startArray();
    writer.elements("4,5");
    writer.endArray();
    writer.endObject();
    EXPECT_EQ(writer.takeText(), R"({"a":[1,{"b":2},"c",[3]],"d":[4,5]})");

    // Only where array elements belong: not at the top, not as a member.
    EXPECT_THROW(writer.elements("1"), quorvane::foundation::errors::IllegalStateException);
    writer.startObject();
    EXPECT_THROW(writer.elements("1"), quorvane::foundation::errors::IllegalStateException);
}

}  // namespace
}  // namespace quorvane::json
