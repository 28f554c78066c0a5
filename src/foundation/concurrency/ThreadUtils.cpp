#include "foundation/concurrency/ThreadUtils.hpp"

#include <sched.h>

#include <chrono>
#include <thread>

namespace quorvane::foundation::concurrency {

void ThreadUtils::sleep(long milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

std::size_t ThreadUtils::availableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0) {
            return static_cast<std::size_t>(count);
        }
    }
    unsigned available = std::thread::hardware_concurrency();
    return available > 0 ? available : 1;
}

}  // namespace quorvane::foundation::concurrency
