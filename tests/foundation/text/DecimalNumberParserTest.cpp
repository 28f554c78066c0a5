#include "foundation/text/DecimalNumberParser.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::ENumberParseStatus;

TEST(DecimalNumberParserTest, ParsesSignedFields) {
    struct Case {
        const char* text;
        ENumberParseStatus status;
        long long value;
    };
    const Case cases[] = {
        {"0", ENumberParseStatus::OK, 0},
        {"+17", ENumberParseStatus::OK, 17},
        {"-17", ENumberParseStatus::OK, -17},
        {"2147483647", ENumberParseStatus::OK, 2147483647},
        {"2147483648", ENumberParseStatus::OUT_OF_RANGE, 0},
        {"-2147483649", ENumberParseStatus::OUT_OF_RANGE, 0},
        {"", ENumberParseStatus::NOT_A_NUMBER, 0},
        {"+", ENumberParseStatus::NOT_A_NUMBER, 0},
        {"-", ENumberParseStatus::NOT_A_NUMBER, 0},
        {"+-1", ENumberParseStatus::NOT_A_NUMBER, 0},
        {" 1", ENumberParseStatus::NOT_A_NUMBER, 0},
        {"1 ", ENumberParseStatus::NOT_A_NUMBER, 0},
        {"99999999999x", ENumberParseStatus::NOT_A_NUMBER, 0},
        {"\xd9\xa1", ENumberParseStatus::NOT_A_NUMBER, 0},  // ARABIC-INDIC DIGIT ONE
    };
    for (const Case& testCase : cases) {
        int value = 0;
        EXPECT_EQ(DecimalNumberParser::parse(std::string_view(testCase.text), value), testCase.status) << testCase.text;
        if (testCase.status == ENumberParseStatus::OK) {
            EXPECT_EQ(value, testCase.value) << testCase.text;
        }
    }
    EXPECT_THROW(DecimalNumberParser::parseInt32("4294967296"), quorvane::foundation::errors::NumberFormatException);
    EXPECT_EQ(DecimalNumberParser::parseInt64("4294967296"), 4294967296LL);
}

// Digits alone, up to a maximum; the first fault from the left decides.
TEST(DecimalNumberParserTest, ParsesDigitFieldsUpToAMaximum) {
    struct Case {
        const char* text;
        std::uint64_t maximum;
        ENumberParseStatus status;
        std::uint64_t value;
    };
    const Case cases[] = {
        {"0", 9, ENumberParseStatus::OK, 0},
        {"007", 9, ENumberParseStatus::OK, 7},
        {"18446744073709551615", UINT64_MAX, ENumberParseStatus::OK, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, ENumberParseStatus::OUT_OF_RANGE, 0},
        {"2147483647", 2147483647, ENumberParseStatus::OK, 2147483647},
        {"2147483648", 2147483647, ENumberParseStatus::OUT_OF_RANGE, 0},
        {"99x", 9, ENumberParseStatus::OUT_OF_RANGE, 0},
        {"x99", 9, ENumberParseStatus::NOT_A_NUMBER, 0},
        {"", 9, ENumberParseStatus::NOT_A_NUMBER, 0},
        {"+1", 9, ENumberParseStatus::NOT_A_NUMBER, 0},
        {"-1", 9, ENumberParseStatus::NOT_A_NUMBER, 0},
    };
    for (const Case& testCase : cases) {
        std::uint64_t value = 0;
        EXPECT_EQ(DecimalNumberParser::parseDigits(testCase.text, testCase.maximum, value), testCase.status)
            << testCase.text;
        if (testCase.status == ENumberParseStatus::OK) {
            EXPECT_EQ(value, testCase.value) << testCase.text;
        }
    }
}

TEST(DecimalNumberParserTest, ScansShortDigitRunsOfEveryLengthAndEnd) {
    // Every run length from 0 to 20, of zeros or not, followed by every kind of byte or by
    // the end of the text, agrees with a plain reading of the digits.
    const std::string followers[] = {"", ",", "\n", "/", ":", "a", "\xc2\x85", "9"};
    for (std::size_t length = 0; length <= 20; ++length) {
        for (const char* pattern : {"123456789", "0", "0000000001"}) {
            for (const std::string& follower : followers) {
                std::string digits;
                std::string_view cycle(pattern);
                for (std::size_t index = 0; index < length; ++index) {
                    digits.push_back(cycle[index % cycle.size()]);
                }
                std::string text = digits + follower + "xxxxxxxx";
                for (std::string candidate : {text, digits + follower}) {
                    const char* end = candidate.data() + candidate.size();
                    const char* position = candidate.data();
                    std::int64_t value = -1;
                    bool scanned = DecimalNumberParser::scanShortUnsigned(position, end, value);
                    const char* positivePosition = candidate.data();
                    bool positive = false;
                    bool scannedPositive = DecimalNumberParser::scanShortUnsignedIsPositive(positivePosition, end, positive);
                    std::string run = candidate.substr(0, candidate.find_first_not_of("0123456789"));
                    bool expected = !run.empty() && run.size() <= 18;
                    ASSERT_EQ(scanned, expected) << candidate;
                    ASSERT_EQ(scannedPositive, expected) << candidate;
                    EXPECT_EQ(positivePosition, position) << candidate;
                    if (expected) {
                        EXPECT_EQ(value, std::stoll(run)) << candidate;
                        EXPECT_EQ(positive, std::stoll(run) > 0) << candidate;
                        EXPECT_EQ(position, candidate.data() + run.size()) << candidate;
                    } else {
                        EXPECT_EQ(position, candidate.data()) << candidate;
                    }
                }
            }
        }
    }
    const std::string leadingZeros = "0000007,";
    const char* position = leadingZeros.data();
    std::int64_t value = 0;
    ASSERT_TRUE(DecimalNumberParser::scanShortUnsigned(position, leadingZeros.data() + leadingZeros.size(), value));
    EXPECT_EQ(value, 7);
}

}  // namespace
