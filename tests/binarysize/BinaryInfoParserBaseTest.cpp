#include "binarysize/BinaryInfoParserBase.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/InputStream.hpp"

namespace {

using quorvane::binarysize::BinaryInfoParserBase;
using quorvane::foundation::text::LineMatch;
using quorvane::foundation::text::LinePattern;

/** Bytes handed out in chunks of a fixed size, to split line ends and characters across reads. */
class ChunkedInputStream : public quorvane::foundation::io::InputStream {
public:
    ChunkedInputStream(std::string text, std::size_t chunkSize = 65536)
        : text_(std::move(text)), chunkSize_(chunkSize) {}

    std::size_t read(std::span<char> buffer) override {
        if (closed_) {
            throw quorvane::foundation::errors::IOException("Stream closed");
        }
        std::size_t count = std::min({buffer.size(), chunkSize_, text_.size() - position_});
        text_.copy(buffer.data(), count, position_);
        position_ += count;
        return count;
    }
    void close() override { closed_ = true; }

private:
    std::string text_;
    std::size_t chunkSize_;
    std::size_t position_ = 0;
    bool closed_ = false;
};

/** Opens the grammar operations of the base for the test. */
class LineParser : public BinaryInfoParserBase {
public:
    explicit LineParser(ChunkedInputStream& input) : BinaryInfoParserBase(input, "<text>") {}
    using BinaryInfoParserBase::accept;
    using BinaryInfoParserBase::advance;
    using BinaryInfoParserBase::getCurrentLine;
    using BinaryInfoParserBase::isEof;
    using BinaryInfoParserBase::peek;

    std::vector<std::string> remainingLines() {
        static const LinePattern ANY(".*", LinePattern::ECharacterClasses::RE2);
        std::vector<std::string> lines;
        while (auto line = accept(ANY)) {
            lines.emplace_back(line->line());
        }
        return lines;
    }
};

std::vector<std::string> linesOf(const std::string& text, std::size_t chunkSize) {
    ChunkedInputStream source(text, chunkSize);
    LineParser parser(source);
    return parser.remainingLines();
}

TEST(BinaryInfoParserBaseTest, SplitsLinesAtLineFeedCarriageReturnAndBoth) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\xC2\x85" "b\fc\xE2\x80\xA8" "d", {"a\xC2\x85" "b\fc\xE2\x80\xA8" "d"}},  // no other line ends
        {"\xEF\xBB\xBFhead\n", {"\xEF\xBB\xBFhead"}},                                  // the mark is kept
        {"bad\xFF\xC3\n\x85", {"bad\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD"}},      // malformed bytes replaced
    };
    for (const auto& c : cases) {
        // Chunks of one byte split every CR LF pair and every UTF-8 sequence across reads.
        for (std::size_t chunkSize : {1, 2, 3, 65536}) {
            EXPECT_EQ(linesOf(c.text, chunkSize), c.lines) << c.text << " in chunks of " << chunkSize;
        }
    }
}

TEST(BinaryInfoParserBaseTest, AcceptsOnlyWholeLinesThatThePredicateAllows) {
    static const LinePattern WORD(R"((?P<word>\w+))", LinePattern::ECharacterClasses::RE2);
    static const LinePattern INDENTED(R"(\s+(?P<word>\w+))", LinePattern::ECharacterClasses::RE2);
    ChunkedInputStream source("first second\n  third\nfourth");
    LineParser parser(source);

    EXPECT_FALSE(parser.accept(WORD));  // matches only the beginning of the line
    EXPECT_EQ(parser.getCurrentLine(), 0U);
    parser.advance();
    EXPECT_FALSE(parser.accept(INDENTED, [](const LineMatch& match) { return *match.start("word") > 2; }));
    auto third = parser.accept(INDENTED, [](const LineMatch& match) { return *match.start("word") == 2; });
    ASSERT_TRUE(third);
    EXPECT_EQ(third->text("word"), "third");
    EXPECT_EQ(parser.getCurrentLine(), 2U);
    EXPECT_TRUE(parser.peek(WORD));
    auto fourth = parser.accept(WORD);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->line(), "fourth");
    EXPECT_TRUE(parser.isEof());
    EXPECT_EQ(parser.getCurrentLine(), 3U);

    parser.advance();  // harmless at the end
    EXPECT_EQ(parser.getCurrentLine(), 3U);
    EXPECT_FALSE(parser.peek(WORD));
    EXPECT_FALSE(parser.accept(WORD));
}

TEST(BinaryInfoParserBaseTest, MatchOutlivesTheReadOfTheNextLine) {
    static const LinePattern SHORT(R"((?P<text>.*))", LinePattern::ECharacterClasses::RE2);
    ChunkedInputStream source("ab\ncd\n", 1);
    LineParser parser(source);
    auto first = parser.accept(SHORT);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text("text"), "ab");  // still the consumed line, though "cd" is now the look-ahead
}

TEST(BinaryInfoParserBaseTest, PredicateFailureKeepsTheLine) {
    static const LinePattern ANY(".*", LinePattern::ECharacterClasses::RE2);
    ChunkedInputStream source("x\n");
    LineParser parser(source);
    EXPECT_THROW(parser.accept(ANY, [](const LineMatch&) -> bool { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    EXPECT_TRUE(parser.peek(ANY));
    EXPECT_EQ(parser.getCurrentLine(), 0U);
}

TEST(BinaryInfoParserBaseTest, ReadingAfterCloseFails) {
    ChunkedInputStream source("a\nb\nc\n", 1);
    LineParser parser(source);
    parser.close();
    EXPECT_THROW(parser.advance(), quorvane::foundation::errors::IOException);
}

}  // namespace
