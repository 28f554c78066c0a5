#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace halvenot::lib::commons::concurrent {

/**
 * Work split into batches that are made on worker threads, a few batches ahead, and used
 * on the calling thread in their order: the shape of a writer that has to keep up with
 * the formatting of many independent entries.
 */
class OrderedBatches {
public:
    OrderedBatches() = delete;

    /** Threads that make batches while the calling thread uses them; a few, as the using has to keep up. */
    static std::size_t workers() {
        unsigned available = std::thread::hardware_concurrency();
        return std::clamp<std::size_t>(available > 1 ? available - 1 : 1, 1, 4);
    }

    /**
     * The task's result to come from a thread of its own, or, where no thread can be had,
     * from the caller when asked.
     */
    template <class Task>
    static auto onThread(Task task) {
        try {
            return std::async(std::launch::async, task);
        } catch (const std::system_error&) {
            return std::async(std::launch::deferred, task);
        }
    }

    /**
     * make(begin, end) for consecutive ranges of at most batchSize of [0, count), each on a
     * worker thread, at most 2 * workers() ahead; use(result) on the calling thread, in
     * range order. make must be safe to call on different ranges at the same time. A
     * failure of make reaches the caller when its batch is next, one of use at once;
     * either way every batch already started has finished when this returns.
     */
    template <class Make, class Use>
    static void run(std::size_t count, std::size_t batchSize, const Make& make, const Use& use) {
        using Result = decltype(make(std::size_t{}, std::size_t{}));
        batchSize = std::max<std::size_t>(batchSize, 1);
        // Declared after make, so that leaving early waits for the started batches while make is still there.
        std::deque<std::future<Result>> batches;
        std::size_t next = 0;
        auto start = [&] {
            std::size_t end = next + std::min(batchSize, count - next);
            batches.push_back(onThread([&make, next, end] { return make(next, end); }));
            next = end;
        };
        std::size_t ahead = 2 * workers();
        while (next < count && batches.size() < ahead) {
            start();
        }
        while (!batches.empty()) {
            Result result = batches.front().get();
            batches.pop_front();
            if (next < count) {
                start();
            }
            use(std::move(result));
        }
    }
};

}  // namespace halvenot::lib::commons::concurrent
