#include "foundation/concurrency/ThreadUtils.hpp"

#include <chrono>
#include <thread>

namespace quorvane::foundation::concurrency {

void ThreadUtils::sleep(long milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace quorvane::foundation::concurrency
