#include "foundation/concurrency/OrderedBatches.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using quorvane::foundation::concurrency::OrderedBatches;

using Range = std::pair<std::size_t, std::size_t>;

TEST(OrderedBatchesTest, CoversTheCountInConsecutiveBatchesUsedInOrder) {
    struct Case {
        std::size_t count;
        std::size_t batchSize;
    };
    for (const Case& c : std::vector<Case>{{0, 4}, {1, 4}, {3, 4}, {4, 4}, {5, 4}, {1000, 7}, {10, 0}}) {
        std::vector<Range> used;
        OrderedBatches::run(c.count, c.batchSize, [](std::size_t begin, std::size_t end) { return Range(begin, end); },
                            [&](Range&& range) { used.push_back(range); });
        std::size_t size = c.batchSize == 0 ? 1 : c.batchSize;
        std::vector<Range> expected;
        for (std::size_t begin = 0; begin < c.count; begin += size) {
            expected.emplace_back(begin, std::min(begin + size, c.count));
        }
        EXPECT_EQ(used, expected) << c.count << " by " << c.batchSize;
    }
}

// A failure reaches the caller, and no batch is still being made when it does: make
// reads what the caller owns, which is gone once the caller has unwound.
TEST(OrderedBatchesTest, FailuresReachTheCallerAfterEveryStartedBatchHasFinished) {
    for (bool failInMake : {true, false}) {
        std::atomic<int> running = 0;
        std::size_t usedBatches = 0;
        auto make = [&](std::size_t begin, std::size_t) {
            ++running;
            volatile std::size_t spin = 0;
            for (int i = 0; i < 200000; ++i) {
                spin = spin + 1;
            }
            --running;
            if (failInMake && begin == 30) {
                throw std::runtime_error("made");
            }
            return begin;
        };
        auto use = [&](std::size_t begin) {
            ++usedBatches;
            if (!failInMake && begin == 30) {
                throw std::runtime_error("used");
            }
        };
        EXPECT_THROW(OrderedBatches::run(100, 10, make, use), std::runtime_error);
        EXPECT_EQ(running.load(), 0);
        EXPECT_EQ(usedBatches, failInMake ? 3U : 4U);
    }
}

}  // namespace
