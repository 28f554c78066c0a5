#include "foundation/system/DateTimeUtils.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/system/DateTimeParseException.hpp"
#include "foundation/system/SystemProperties.hpp"

namespace {

using quorvane::foundation::system::DateTimeParseException;
using quorvane::foundation::system::DateTimeUtils;
using quorvane::foundation::system::Instant;
using quorvane::foundation::system::SystemProperties;
using std::chrono::seconds;

const std::string PROPERTY(DateTimeUtils::FIXED_CLOCK_PROPERTY);

/** Runs a test in a given time zone and with the fixed-clock setting cleared afterwards. */
class DateTimeUtilsTest : public testing::Test {
protected:
    void useZone(const char* zone) {
        if (!saved_) {
            const char* current = std::getenv("TZ");
            saved_ = current == nullptr ? std::string() : std::string(current);
            hadZone_ = current != nullptr;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

    void TearDown() override {
        SystemProperties::clear(PROPERTY);
        if (saved_) {
            if (hadZone_) {
                ::setenv("TZ", saved_->c_str(), 1);
            } else {
                ::unsetenv("TZ");
            }
            ::tzset();
        }
    }

    static Instant utc(long long epochSeconds) { return Instant(seconds(epochSeconds)); }

private:
    std::optional<std::string> saved_;
    bool hadZone_ = false;
};

TEST_F(DateTimeUtilsTest, ReadsTheLocalDateTimePattern) {
    useZone("UTC0");
    EXPECT_EQ(DateTimeUtils::parseLocalDateTime("20240131235959"), utc(1706745599));
    EXPECT_EQ(DateTimeUtils::parseLocalDateTime("19700101000000"), utc(0));
    EXPECT_EQ(DateTimeUtils::parseLocalDateTime("20240229120000"), utc(1709208000));
    useZone("EST5");
    EXPECT_EQ(DateTimeUtils::parseLocalDateTime("20240131235959"), utc(1706745599 + 5 * 3600));
}

TEST_F(DateTimeUtilsTest, RefusesTextsOutsideThePattern) {
    useZone("UTC0");
    for (const char* text : {"2024-01-31 23:59", "20240131T235959", "2024013123595", "202401312359590", "",
                             "20241301000000", "20240132000000", "20230229000000", "20240101240000",
                             "20240101006000", "20240101000060", "00000101000000", "2024013123595\u0665"}) {
        EXPECT_THROW(DateTimeUtils::parseLocalDateTime(text), DateTimeParseException) << text;
    }
    try {
        DateTimeUtils::parseLocalDateTime("20241301000000");
    } catch (const DateTimeParseException& error) {
        EXPECT_EQ(error.getMessage(),
                  "Text '20241301000000' could not be parsed: Invalid value for MonthOfYear (valid values 1 - 12): 13");
    }
}

TEST_F(DateTimeUtilsTest, GapMovesLaterAndOverlapTakesTheEarlierInstant) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) {
        GTEST_SKIP() << "no time zone data";
    }
    useZone("Europe/Berlin");
    // 2024-03-31 02:30 does not exist (02:00 -> 03:00): it is 03:30 CEST = 01:30 UTC.
    EXPECT_EQ(DateTimeUtils::parseLocalDateTime("20240331023000"), utc(1711848600));
    // 2024-10-27 02:30 occurs twice: the first, CEST, is 00:30 UTC.
    EXPECT_EQ(DateTimeUtils::parseLocalDateTime("20241027023000"), utc(1729989000));
    EXPECT_EQ(DateTimeUtils::parseLocalDateTime("20240701120000"), utc(1719828000));
}

TEST_F(DateTimeUtilsTest, ProviderResolvesOnceAtTheFirstSuccessfulQuery) {
    useZone("UTC0");
    DateTimeUtils::ClockProvider provider;
    SystemProperties::set(PROPERTY, "2024-01-31");
    EXPECT_THROW(provider.getClock(), DateTimeParseException);
    EXPECT_THROW(provider.getClock(), DateTimeParseException);  // nothing was kept
    SystemProperties::set(PROPERTY, "20240131235959");
    auto clock = provider.getClock();
    EXPECT_TRUE(clock.isFixed());
    EXPECT_EQ(clock.instant(), utc(1706745599));
    EXPECT_EQ(provider.getClock().instant(), clock.instant());
    SystemProperties::set(PROPERTY, "20000101000000");
    EXPECT_EQ(provider.getClock().instant(), utc(1706745599));
    SystemProperties::clear(PROPERTY);
    EXPECT_TRUE(provider.getClock().isFixed());

    DateTimeUtils::ClockProvider system;
    EXPECT_FALSE(system.getClock().isFixed());
}

TEST_F(DateTimeUtilsTest, ProcessClockFollowsTheSystemTime) {
    if (DateTimeUtils::getClock().isFixed()) {
        GTEST_SKIP() << "another test of this process fixed the clock";
    }
    Instant first = DateTimeUtils::now();
    Instant second = DateTimeUtils::withClock([](const auto& clock) { return clock.instant(); });
    EXPECT_LE(first, second);
    auto system = std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(system - first), std::chrono::minutes(1));
}

}  // namespace
