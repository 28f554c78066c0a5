#pragma once

#include <cstddef>

namespace quorvane::foundation::concurrency {

/** Pauses of the calling thread, and the processors it may run on. */
class ThreadUtils {
public:
    ThreadUtils() = delete;

    /** Pauses the calling thread for the given milliseconds (none for 0 or less). */
    static void sleep(long milliseconds);

    /** The processors this process may run on (its affinity, as `taskset` sets it); at least 1. */
    static std::size_t availableProcessors();
};

}  // namespace quorvane::foundation::concurrency
