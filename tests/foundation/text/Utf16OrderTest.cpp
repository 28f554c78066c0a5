#include "foundation/text/Utf16Order.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/Utf16Units.hpp"

namespace {

using quorvane::foundation::text::Utf16Order;
using quorvane::tests::support::utf16Units;

int sign(int value) {
    return (value > 0) - (value < 0);
}

// The byte order agrees with the order of the decoded code units, also where UTF-16 differs
// from code point order (the basic plane above the surrogates against the supplementary
// planes), and the packed keys never contradict it.
TEST(Utf16OrderTest, OrdersAsTheCodeUnits) {
    const std::string texts[] = {"",          "a",           "B",           "ab",         "\x7F",
                                 "\xC3\xA9",  "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80",
                                 "\xF4\x8F\xBF\xBF", "a\xEF\xBC\xA1", "a\xF0\x9F\x98\x80", "abcdefgh\xEE\x80\x80",
                                 "abcdefgh\xF0\x9F\x98\x80x"};
    for (const auto& left : texts) {
        for (const auto& right : texts) {
            int expected = sign(utf16Units(left).compare(utf16Units(right)));
            EXPECT_EQ(Utf16Order::compare(left, right), expected) << left << " / " << right;
            EXPECT_EQ(Utf16Order::precedes(left, right), expected < 0) << left << " / " << right;
            std::uint64_t leftKey = Utf16Order::keyAt(left, 0);
            std::uint64_t rightKey = Utf16Order::keyAt(right, 0);
            if (leftKey != rightKey) {
                EXPECT_EQ(leftKey < rightKey, expected < 0) << left << " / " << right;
            }
        }
    }
}

}  // namespace
