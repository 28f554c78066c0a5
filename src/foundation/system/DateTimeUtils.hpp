#pragma once

#include <optional>
#include <shared_mutex>
#include <string_view>

#include "foundation/system/Clock.hpp"

namespace quorvane::foundation::system {

/**
 * The process clock: the system clock, unless the system property
 * "org.halvenot.lib.commons.date.now" holds a local date and time "yyyyMMddHHmmss"
 * (system default time zone); then the clock stands still at that instant. The clock is
 * chosen once, at the first query that succeeds; a malformed setting fails that query
 * with a DateTimeParseException and is read again at the next one.
 */
class DateTimeUtils {
public:
    DateTimeUtils() = delete;

    static constexpr std::string_view FIXED_CLOCK_PROPERTY = "org.halvenot.lib.commons.date.now";

    /** Resolves and holds one clock; DateTimeUtils keeps the one of the process. */
    class ClockProvider {
    public:
        /** The clock, resolved on the first call that succeeds. */
        Clock getClock();

        /** The clock the setting asks for, read now. */
        static Clock resolveClock();

    private:
        std::shared_mutex lock_;
        std::optional<Clock> clock_;
    };

    /** Applies the function to the process clock, resolving the clock first when needed. */
    template <class Function>
    static auto withClock(Function&& function) {
        return function(getClock());
    }

    /** The current instant of the process clock. */
    static Instant now() {
        return withClock([](const Clock& clock) { return clock.instant(); });
    }

    static Clock getClock();

    /**
     * The instant of a local date and time "yyyyMMddHHmmss" in the system default time
     * zone. A time in a gap (clocks put forward) moves later by the gap; a time in an
     * overlap takes the earlier instant. Anything else than 14 digits naming a valid date
     * and time is a DateTimeParseException.
     */
    static Instant parseLocalDateTime(std::string_view text);
};

}  // namespace quorvane::foundation::system
