#include "foundation/io/EByteOrderMark.hpp"

#include <gtest/gtest.h>

#include "foundation/io/ByteArrayUtils.hpp"
#include "foundation/text/StringUtils.hpp"

namespace {

using namespace std::string_view_literals;
using quorvane::foundation::io::ByteArrayUtils;
using quorvane::foundation::io::determineBOM;
using quorvane::foundation::io::EByteOrderMark;
using quorvane::foundation::io::ETextEncoding;
using quorvane::foundation::io::getBOMLength;
using quorvane::foundation::io::getEncoding;
using quorvane::foundation::text::StringUtils;

TEST(EByteOrderMarkTest, FirstMatchingMarkWins) {
    struct Case {
        std::string_view data;
        std::optional<EByteOrderMark> mark;
    };
    const Case cases[] = {
        {""sv, std::nullopt},
        {"\xFE"sv, std::nullopt},
        {"\xFE\xFF"sv, EByteOrderMark::UTF_16BE},
        {"\xFF\xFE"sv, EByteOrderMark::UTF_16LE},
        {"\xFF\xFE\x00"sv, EByteOrderMark::UTF_16LE},
        {"\xFF\xFE\x00\x00"sv, EByteOrderMark::UTF_32LE},
        {"\x00\x00\xFE\xFF"sv, EByteOrderMark::UTF_32BE},
        {"\x00\x00\xFE"sv, std::nullopt},
        {"\xEF\xBB\xBF"sv, EByteOrderMark::UTF_8_BOM},
        {"\xEF\xBB"sv, std::nullopt},
        {"abcd"sv, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(determineBOM(c.data), c.mark) << testing::PrintToString(c.data);
    }
    EXPECT_EQ(getBOMLength(EByteOrderMark::UTF_32BE), 4U);
    EXPECT_EQ(getBOMLength(EByteOrderMark::UTF_8_BOM), 3U);
    EXPECT_EQ(getEncoding(EByteOrderMark::UTF_16LE), ETextEncoding::UTF_16LE);
    EXPECT_TRUE(ByteArrayUtils::isPrefix(""sv, ""sv));
    EXPECT_FALSE(ByteArrayUtils::isPrefix("ab"sv, "a"sv));
}

TEST(EByteOrderMarkTest, BytesToStringDecodesByMark) {
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {""sv, ""sv},
        {"\xEF\xBB\xBF"sv, ""sv},
        {"\xFE\xFF"sv, ""sv},
        {"\xEF\xBB\xBF" "a"sv, "a"sv},
        {"\x00\x00\xFE\xFF\x00\x01\xF6\x00"sv, "\U0001F600"sv},
        {"\xFF\xFE\x00\x00\x00\xF6\x01\x00"sv, "\U0001F600"sv},
        {"\xFE\xFF\x00\x41\xD8\x3D\xDE\x00"sv, "A\U0001F600"sv},
        {"\xFF\xFE\x41\x00"sv, "A"sv},
        {"\xFF\xFE\x41\x00\xE4\x00"sv, "A\u00E4"sv},
        {"\x41\x00"sv, "A\0"sv},  // no mark: UTF-8
        {"\xFF"sv, "\uFFFD"sv},
        {"a\xC3(b"sv, "a\uFFFD(b"sv},
        {"\xED\xA0\x80"sv, "\uFFFD\uFFFD\uFFFD"sv},  // an encoded surrogate is no character
        {"\xF0\x9F\x98"sv, "\uFFFD"sv},               // a cut-off sequence is one replacement
        {"\xEF\xBB\xBF\xEF\xBB\xBF"sv, "\uFEFF"sv},   // only the first mark is dropped
        // malformed UTF-16: lone low surrogate, high surrogate before a letter, an odd byte
        {"\xFE\xFF\xDC\x00\xD8\x00\x00\x41\x00"sv, "\uFFFD\uFFFDA\uFFFD"sv},
        // malformed UTF-32: beyond U+10FFFF, a surrogate, three trailing bytes
        {"\x00\x00\xFE\xFF\x00\x11\x00\x00\x00\x00\xD8\x00\x00\x00\x41"sv, "\uFFFD\uFFFD\uFFFD"sv},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::bytesToString(c.bytes), c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(StringUtils::bytesToString(std::string(c.bytes)), c.text) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(StringUtils::bytesToString("\x00\x41"sv, ETextEncoding::UTF_16BE), "A");
}

}  // namespace
