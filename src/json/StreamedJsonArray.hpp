#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/concurrency/OrderedBatches.hpp"
#include "json/JsonWriter.hpp"

namespace quorvane::json {

/**
 * A JSON array of many independent elements, written as fast as they can be formatted:
 * the elements are formatted in batches on a few worker threads (on the calling thread
 * where no thread can be had), each batch into a writer of its own, and the batches are
 * copied into the array in order. Every worker has finished when write returns or throws.
 *
 * A batch is sized by the text it makes, not by a count of elements: the first batches are
 * small, and later ones hold as many elements as fit BATCH_BYTES at the mean size written
 * so far. Elements range from a line of a few bytes to a file whose probes take megabytes,
 * and a count that suits the one would hold the output of the other whole in the batches
 * ahead.
 */
class StreamedJsonArray {
public:
    StreamedJsonArray() = delete;

    /** The text a batch aims at: hand-overs are rare, and the batches ahead hold little. */
    static constexpr std::size_t BATCH_BYTES = 256 * 1024;
    /** Elements in each batch made before the size of any element is known. */
    static constexpr std::size_t FIRST_BATCH = 16;
    static constexpr std::size_t LARGEST_BATCH = 1 << 16;

    /**
     * Writes the array of elements 0 to count - 1 where the writer stands: writeElements(batch,
     * begin, end) writes the elements [begin, end) as values into the batch's writer, on a
     * worker thread, so it must be safe to call on different ranges at the same time.
     */
    template <class WriteElements>
    static void write(JsonWriter& writer, std::size_t count, const WriteElements& writeElements) {
        using Range = std::pair<std::size_t, std::size_t>;
        struct Batch {
            std::string text;
            std::size_t elements;
        };
        std::size_t next = 0;
        std::size_t writtenElements = 0;
        std::size_t writtenBytes = 0;
        auto nextRange = [&]() -> std::optional<Range> {
            if (next >= count) {
                return std::nullopt;
            }
            std::size_t size = FIRST_BATCH;
            if (writtenElements != 0) {
                size = std::clamp<std::size_t>(BATCH_BYTES * writtenElements / std::max<std::size_t>(writtenBytes, 1), 1,
                                               LARGEST_BATCH);
            }
            std::size_t begin = next;
            next += std::min(size, count - next);
            return Range(begin, next);
        };
        auto formatBatch = [&writeElements](Range&& range) {
            JsonWriter batch;
            batch.startArray();
            writeElements(batch, range.first, range.second);
            batch.endArray();
            return Batch{batch.takeText(), range.second - range.first};
        };
        writer.startArray();
        quorvane::foundation::concurrency::OrderedBatches::stream(
            2 * quorvane::foundation::concurrency::OrderedBatches::workers(), nextRange, formatBatch,
            [&](Batch&& batch) {
                writtenElements += batch.elements;
                writtenBytes += batch.text.size();
                // What the batch's writer put between its brackets.
                writer.elements(std::string_view(batch.text).substr(1, batch.text.size() - 2));
            });
        writer.endArray();
    }
};

}  // namespace quorvane::json
