#include "foundation/text/HexDigits.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quorvane::foundation::text {
namespace {

TEST(HexDigitsTest, ReadsDigitsOfEitherCaseAndNothingElse) {
    std::string digits = "0123456789abcdef";
    for (int value = 0; value < 16; ++value) {
        EXPECT_EQ(HexDigits::valueOf(digits[value]), value);
        EXPECT_EQ(HexDigits::valueOf(static_cast<char>(std::toupper(digits[value]))), value);
    }
    // The neighbours of each digit range, a non-ASCII byte, and the "x" of a prefix.
    for (char c : std::string("/:@G`g\x80\xff x\0", 11)) {
        EXPECT_EQ(HexDigits::valueOf(c), -1) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace quorvane::foundation::text
