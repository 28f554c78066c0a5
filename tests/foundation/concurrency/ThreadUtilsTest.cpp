#include "foundation/concurrency/ThreadUtils.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using quorvane::foundation::concurrency::ThreadUtils;

TEST(ThreadUtilsTest, SleepsAtLeastTheGivenTime) {
    auto started = std::chrono::steady_clock::now();
    ThreadUtils::sleep(0);
    ThreadUtils::sleep(-5);
    ThreadUtils::sleep(15);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(15));
}

}  // namespace
