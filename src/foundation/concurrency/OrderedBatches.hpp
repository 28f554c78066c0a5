#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace quorvane::foundation::concurrency {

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
        batchSize = std::max<std::size_t>(batchSize, 1);
        std::size_t next = 0;
        auto nextRange = [&]() -> std::optional<std::pair<std::size_t, std::size_t>> {
            if (next >= count) {
                return std::nullopt;
            }
            std::size_t begin = next;
            next += std::min(batchSize, count - next);
            return std::pair(begin, next);
        };
        stream(2 * workers(), nextRange,
               [&make](std::pair<std::size_t, std::size_t>&& range) { return make(range.first, range.second); }, use);
    }

    /**
     * The same for work whose batches are only known as they come: next() gives the input of
     * the next batch (a std::optional; none ends the work) on the calling thread, make(input)
     * runs on a worker thread with at most `ahead` batches made or waiting, and use(result)
     * runs on the calling thread in the order of the inputs. next is called between uses,
     * so it may look at what use has done. Failures are handled as by run().
     */
    template <class Next, class Make, class Use>
    static void stream(std::size_t ahead, Next&& next, const Make& make, const Use& use) {
        using Input = typename std::invoke_result_t<Next&>::value_type;
        using Result = std::invoke_result_t<const Make&, Input&&>;
        struct Batch {
            Input input;
            std::future<Result> result;
        };
        // Declared after make, so that leaving early waits for the started batches while make
        // is still there; the deque never moves a batch, so its input stays where make reads it.
        std::deque<Batch> batches;
        bool more = true;
        auto start = [&] {
            std::optional<Input> input = next();
            if (!input) {
                more = false;
                return;
            }
            Batch& batch = batches.emplace_back(Batch{std::move(*input), {}});
            batch.result = onThread([&make, &batch] { return make(std::move(batch.input)); });
        };
        ahead = std::max<std::size_t>(ahead, 1);
        while (more && batches.size() < ahead) {
            start();
        }
        while (!batches.empty()) {
            Result result = batches.front().result.get();
            batches.pop_front();
            if (more) {
                start();
            }
            use(std::move(result));
        }
    }
};

}  // namespace quorvane::foundation::concurrency
