#include "foundation/system/DateTimeUtils.hpp"

#include <ctime>
#include <mutex>
#include <string>

#include "foundation/system/DateTimeParseException.hpp"
#include "foundation/system/SystemProperties.hpp"

namespace quorvane::foundation::system {

namespace {

using Seconds = std::int64_t;

struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
    int minimum;
    int maximum;
};

constexpr Field YEAR{"YearOfEra", 0, 4, 1, 9999};
constexpr Field MONTH{"MonthOfYear", 4, 2, 1, 12};
constexpr Field DAY{"DayOfMonth", 6, 2, 1, 31};
constexpr Field HOUR{"HourOfDay", 8, 2, 0, 23};
constexpr Field MINUTE{"MinuteOfHour", 10, 2, 0, 59};
constexpr Field SECOND{"SecondOfMinute", 12, 2, 0, 59};

[[noreturn]] void fail(std::string_view text, const std::string& reason) {
    throw DateTimeParseException("Text '" + std::string(text) + "' could not be parsed: " + reason);
}

int readField(std::string_view text, const Field& field) {
    int value = 0;
    for (char c : text.substr(field.offset, field.width)) {
        value = value * 10 + (c - '0');
    }
    if (value < field.minimum || value > field.maximum) {
        fail(text, std::string("Invalid value for ") + field.name + " (valid values " + std::to_string(field.minimum) +
                       " - " + std::to_string(field.maximum) + "): " + std::to_string(value));
    }
    return value;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : DAYS[month - 1];
}

/** The seconds of a local date and time counted as if it were UTC. */
Seconds localSeconds(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    sys_days date = year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                   std::chrono::day(static_cast<unsigned>(day)));
    return date.time_since_epoch().count() * Seconds{86400} + hour * 3600 + minute * 60 + second;
}

/** The offset from UTC, in seconds, of the system default time zone at an instant. */
Seconds offsetAt(Seconds instant) {
    auto time = static_cast<std::time_t>(instant);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

/** The instant of local seconds in the system default zone (gap: later by the gap; overlap: earlier). */
Seconds instantOfLocal(Seconds local) {
    // Offsets a day before and after bracket any transition near the local time.
    Seconds before = offsetAt(local - 86400);
    Seconds after = offsetAt(local + 86400);
    Seconds withBefore = local - before;
    Seconds withAfter = local - after;
    bool beforeFits = offsetAt(withBefore) == before;
    bool afterFits = offsetAt(withAfter) == after;
    if (beforeFits && afterFits) {
        return std::min(withBefore, withAfter);  // an overlap takes the earlier instant
    }
    if (afterFits) {
        return withAfter;
    }
    // Fits with the earlier offset, or lies in a gap: read with the offset before the
    // gap, which is the local time moved later by the gap's length.
    return withBefore;
}

}  // namespace

Instant DateTimeUtils::parseLocalDateTime(std::string_view text) {
    if (text.size() != 14 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        fail(text, "expected 14 digits in the pattern yyyyMMddHHmmss");
    }
    int year = readField(text, YEAR);
    int month = readField(text, MONTH);
    int day = readField(text, DAY);
    if (day > daysInMonth(year, month)) {
        fail(text, "Invalid date: day " + std::to_string(day) + " of month " + std::to_string(month) + " of " +
                       std::to_string(year));
    }
    int hour = readField(text, HOUR);
    int minute = readField(text, MINUTE);
    int second = readField(text, SECOND);
    Seconds instant = instantOfLocal(localSeconds(year, month, day, hour, minute, second));
    return Instant(std::chrono::seconds(instant));
}

Clock DateTimeUtils::ClockProvider::resolveClock() {
    auto setting = quorvane::foundation::system::SystemProperties::get(FIXED_CLOCK_PROPERTY);
    if (!setting) {
        return Clock::system();
    }
    return Clock::fixed(parseLocalDateTime(*setting));
}

Clock DateTimeUtils::ClockProvider::getClock() {
    {
        std::shared_lock reading(lock_);
        if (clock_) {
            return *clock_;
        }
    }
    std::unique_lock writing(lock_);
    if (!clock_) {
        clock_ = resolveClock();  // a failure leaves the clock unresolved
    }
    return *clock_;
}

Clock DateTimeUtils::getClock() {
    static ClockProvider CLOCK_PROVIDER;
    return CLOCK_PROVIDER.getClock();
}

}  // namespace quorvane::foundation::system
