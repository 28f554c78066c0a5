#include <gtest/gtest.h>

#include <string>

#include "foundation/text/UnicodeUtils.hpp"

namespace {

using quorvane::foundation::text::UnicodeUtils;

int sign(int value) {
    return (value > 0) - (value < 0);
}

// Byte order of the keys is the UTF-16 order, also where it differs from code point
// order (the basic plane above the surrogates against the supplementary planes).
TEST(UnicodeUtilsOrderKeyTest, KeysOrderAsUtf16) {
    const std::string texts[] = {"",          "a",           "B",           "ab",         "\x7F",
                                 "\xC3\xA9",  "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80",
                                 "\xF4\x8F\xBF\xBF", "a\xEF\xBC\xA1", "a\xF0\x9F\x98\x80"};
    for (const auto& left : texts) {
        for (const auto& right : texts) {
            std::string leftKey;
            std::string rightKey;
            UnicodeUtils::appendUtf16OrderKey(leftKey, left);
            UnicodeUtils::appendUtf16OrderKey(rightKey, right);
            EXPECT_EQ(sign(leftKey.compare(rightKey)), sign(UnicodeUtils::compareUtf16(left, right)))
                << left << " / " << right;
        }
    }
}

}  // namespace
