/*
 * Blocks the calling thread through the standard library's sleep, skipping the call when the
 * duration is not positive.
 */
#include "lib/commons/concurrent/ThreadUtils.hpp"

#include <chrono>
#include <thread>

namespace halvenot::lib::commons::concurrent {

void ThreadUtils::sleep(long milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace halvenot::lib::commons::concurrent
