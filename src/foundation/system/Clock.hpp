#pragma once

#include <chrono>
#include <optional>

namespace quorvane::foundation::system {

/** A point on the time line: nanoseconds since 1970-01-01T00:00:00Z. */
using Instant = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

/**
 * A source of the current instant in the system default time zone: either the system
 * clock or a clock that stands still at one instant.
 */
class Clock {
public:
    static Clock system() { return Clock(std::nullopt); }
    static Clock fixed(Instant instant) { return Clock(instant); }

    Instant instant() const {
        return fixed_ ? *fixed_ : std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    }
    bool isFixed() const { return fixed_.has_value(); }

private:
    explicit Clock(std::optional<Instant> fixed) : fixed_(fixed) {}

    std::optional<Instant> fixed_;
};

}  // namespace quorvane::foundation::system
