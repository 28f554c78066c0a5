#pragma once

namespace halvenot::lib::commons::concurrent {

/** Pauses of the calling thread. */
class ThreadUtils {
public:
    ThreadUtils() = delete;

    /** Pauses the calling thread for the given milliseconds (none for 0 or less). */
    static void sleep(long milliseconds);
};

}  // namespace halvenot::lib::commons::concurrent
