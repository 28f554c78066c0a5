#include "foundation/lines/LineRangeStringParser.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>

#include "foundation/errors/Throwable.hpp"

namespace quorvane::foundation::lines {
namespace {

/** The lines the text names, or the failure's type name. */
std::string outcome(const std::string& text) {
    try {
        return LineRangeStringParser().parse(text).toString();
    } catch (const quorvane::foundation::errors::Throwable& failure) {
        return "failure " + std::string(failure.typeName());
    }
}

// Texts of digits, "-" and "," take a fast pass; a trailing blank sends the same text
// through the general loop, which must agree with it on every text.
TEST(LineRangeStringParserPlainFormTest, PlainPassAgreesWithTheGeneralLoop) {
    std::uint64_t seed = 7;
    auto next = [&seed](std::uint64_t bound) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % bound;
    };
    for (int round = 0; round < 20000; ++round) {
        // Short numbers (leading zeros included), dashes and commas in any order; two
        // numbers never touch, so that no huge line turns up.
        std::string text;
        for (auto tokens = next(8); tokens > 0; --tokens) {
            auto token = next(4);
            if (token >= 2 && !text.empty() && text.back() >= '0' && text.back() <= '9') {
                token = 1;
            }
            switch (token) {
                case 0:
                    text += '-';
                    break;
                case 1:
                    text += ',';
                    break;
                default:
                    text += std::string(next(2), '0') + std::to_string(next(300));
                    break;
            }
        }
        EXPECT_EQ(outcome(text), outcome(text + " ")) << text;
    }
    for (const std::string text : {"2147483647", "2147483648", "2147483646-2147483647", "1-3,5,7-9", "5-3", "-3", "3-", ",,", "1--2"}) {
        EXPECT_EQ(outcome(text), outcome(text + " ")) << text;
    }
}

}  // namespace
}  // namespace quorvane::foundation::lines
