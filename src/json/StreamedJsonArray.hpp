#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/concurrency/OrderedBatches.hpp"
#include "json/JsonWriter.hpp"

namespace quorvane::json {

/**
 * A JSON array of many independent elements, written as fast as they can be formatted:
 * the elements are formatted in batches on a few worker threads (on the calling thread
 * where no thread can be had), each batch into a writer of its own, and the batches are
 * copied into the array in order. Every worker has finished when write returns or throws.
 */
class StreamedJsonArray {
public:
    StreamedJsonArray() = delete;

    /**
     * Writes the array of elements 0 to count - 1 where the writer stands: writeElements(batch,
     * begin, end) writes the elements [begin, end) as values into the batch's writer, on a
     * worker thread, so it must be safe to call on different ranges at the same time.
     */
    template <class WriteElements>
    static void write(JsonWriter& writer, std::size_t count, std::size_t batchSize,
                      const WriteElements& writeElements) {
        auto formatBatch = [&writeElements](std::size_t begin, std::size_t end) {
            JsonWriter batch;
            batch.startArray();
            writeElements(batch, begin, end);
            batch.endArray();
            return batch.takeText();
        };
        writer.startArray();
        quorvane::foundation::concurrency::OrderedBatches::run(
            count, batchSize, formatBatch, [&writer](std::string&& text) {
                // What the batch's writer put between its brackets.
                writer.elements(std::string_view(text).substr(1, text.size() - 2));
            });
        writer.endArray();
    }
};

}  // namespace quorvane::json
