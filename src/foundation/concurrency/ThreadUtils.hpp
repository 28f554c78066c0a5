#pragma once

namespace quorvane::foundation::concurrency {

/** Pauses of the calling thread. */
class ThreadUtils {
public:
    ThreadUtils() = delete;

    /** Pauses the calling thread for the given milliseconds (none for 0 or less). */
    static void sleep(long milliseconds);
};

}  // namespace quorvane::foundation::concurrency
