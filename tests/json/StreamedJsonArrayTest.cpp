#include "json/StreamedJsonArray.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::json {
namespace {

struct Written {
    std::string text;
    std::vector<std::size_t> batchSizes;
    std::size_t largestBatchBytes = 0;
};

/** The array of count strings, element i of size sizeOf(i), with what each batch held. */
template <class SizeOf>
Written writeArray(std::size_t count, const SizeOf& sizeOf) {
    Written result;
    std::mutex mutex;
    JsonWriter writer;
    StreamedJsonArray::write(writer, count, [&](JsonWriter& batch, std::size_t begin, std::size_t end) {
        std::size_t bytes = 0;
        for (std::size_t i = begin; i < end; ++i) {
            batch.string(std::string(sizeOf(i), static_cast<char>('a' + i % 26)));
            bytes += sizeOf(i);
        }
        std::lock_guard lock(mutex);
        result.batchSizes.push_back(end - begin);
        result.largestBatchBytes = std::max(result.largestBatchBytes, bytes);
    });
    result.text = writer.takeText();
    return result;
}

template <class SizeOf>
std::string expectedArray(std::size_t count, const SizeOf& sizeOf) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "\"" : ",\"") + std::string(sizeOf(i), static_cast<char>('a' + i % 26)) + "\"";
    }
    return text + "]";
}

TEST(StreamedJsonArrayTest, WritesEveryElementInOrderWhateverTheBatches) {
    auto small = [](std::size_t i) { return i % 7; };
    auto mixed = [](std::size_t i) { return i % 97 == 0 ? std::size_t{300000} : i % 5; };
    for (std::size_t count : {0, 1, 15, 16, 17, 5000}) {
        EXPECT_EQ(writeArray(count, small).text, expectedArray(count, small)) << count;
        EXPECT_EQ(writeArray(count, mixed).text, expectedArray(count, mixed)) << count;
    }
}

TEST(StreamedJsonArrayTest, SizesBatchesByTheirTextSoThatLargeElementsAreNotHeldManyAtOnce) {
    // Elements of 200 KB: after the first batches, one or two per batch.
    Written large = writeArray(200, [](std::size_t) { return std::size_t{200000}; });
    EXPECT_LE(large.largestBatchBytes, StreamedJsonArray::FIRST_BATCH * 200000);
    std::size_t later = *std::max_element(large.batchSizes.begin() + 16, large.batchSizes.end());
    EXPECT_LE(later, 2U);

    // Elements of 10 bytes: later batches take thousands at once.
    Written tiny = writeArray(200000, [](std::size_t) { return std::size_t{10}; });
    EXPECT_GE(*std::max_element(tiny.batchSizes.begin(), tiny.batchSizes.end()), 10000U);
}

}  // namespace
}  // namespace quorvane::json
