#include "foundation/io/TextDecoder.hpp"

#include <gtest/gtest.h>

#include "foundation/reflect/EnumTraits.hpp"
#include "foundation/text/UnicodeUtils.hpp"

namespace {

using namespace std::string_view_literals;
using quorvane::foundation::reflect::enumName;
using quorvane::foundation::reflect::enumValues;
using quorvane::foundation::io::ETextEncoding;
using quorvane::foundation::io::TextDecoder;
using quorvane::foundation::text::UnicodeUtils;

// Valid characters of every length and malformed pieces, so that chunk ends fall
// inside sequences of each kind.
const std::string_view MIXED_BYTES =
    "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xE2\x82z\xD8\x3D\xDE\x00\xDC\x00\x00\x11\x00\x00\xF4\x90\x80"sv;

TEST(TextDecoderTest, ChunkedDecodingMatchesWholeDecoding) {
    for (auto encoding : enumValues<ETextEncoding>()) {
        std::string whole = TextDecoder::decodeAll(MIXED_BYTES, encoding);
        EXPECT_TRUE(UnicodeUtils::isValidUtf8(whole)) << enumName(encoding);
        for (std::size_t chunkSize = 1; chunkSize <= 7; ++chunkSize) {
            TextDecoder decoder(encoding);
            std::string chunked;
            for (std::size_t at = 0; at < MIXED_BYTES.size(); at += chunkSize) {
                decoder.decode(MIXED_BYTES.substr(at, chunkSize), chunked);
            }
            decoder.finish(chunked);
            EXPECT_EQ(chunked, whole) << enumName(encoding) << " in chunks of " << chunkSize;
        }
    }
}

TEST(TextDecoderTest, MalformedBytesAreFoundAtEveryOffsetOfAsciiText) {
    // ASCII is skipped word by word; a sequence at any position must still be checked.
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {"\x80"sv, "\uFFFD"sv},
        {"\xFF"sv, "\uFFFD"sv},
        {"\xC3\xA4"sv, "\u00E4"sv},
        {"\xE2\x82"sv, "\uFFFD"sv},
        {"\xF0\x9F\x98\x80"sv, "\U0001F600"sv},
        {"\xED\xA0\x80"sv, "\uFFFD\uFFFD\uFFFD"sv},
    };
    for (const auto& c : cases) {
        for (std::size_t offset = 0; offset <= 40; ++offset) {
            for (std::size_t after : {0, 3, 40}) {
                std::string bytes = std::string(offset, 'a') + std::string(c.bytes) + std::string(after, 'b');
                std::string text = std::string(offset, 'a') + std::string(c.text) + std::string(after, 'b');
                EXPECT_EQ(TextDecoder::decodeAll(bytes, ETextEncoding::UTF_8), text) << offset << "+" << after;
                EXPECT_EQ(UnicodeUtils::isValidUtf8(bytes), bytes == text) << offset << "+" << after;
            }
        }
    }
}

TEST(TextDecoderTest, UnfinishedSequenceAtTheEndBecomesOneReplacement) {
    struct Case {
        ETextEncoding encoding;
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {ETextEncoding::UTF_8, "a\xE2\x82"sv, "a\uFFFD"sv},
        {ETextEncoding::UTF_16LE, "a\x00\x3D\xD8"sv, "a\uFFFD"sv},
        {ETextEncoding::UTF_16BE, "\x00" "a\x00"sv, "a\uFFFD"sv},
        {ETextEncoding::UTF_32LE, "a\x00\x00\x00\x01\x02"sv, "a\uFFFD"sv},
    };
    for (const auto& c : cases) {
        TextDecoder decoder(c.encoding);
        std::string out;
        decoder.decode(c.bytes, out);
        decoder.finish(out);
        EXPECT_EQ(out, c.text) << enumName(c.encoding);
    }
}

TEST(TextDecoderTest, OwnedValidUtf8IsNotCopied) {
    std::string bytes(100, 'q');
    const char* storage = bytes.data();
    std::string text = TextDecoder::decodeOwned(std::move(bytes), ETextEncoding::UTF_8);
    EXPECT_EQ(text.data(), storage);
}

}  // namespace
