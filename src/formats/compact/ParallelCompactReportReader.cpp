#include "formats/compact/ParallelCompactReportReader.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "json/JsonUtils.hpp"
#include "foundation/concurrency/ThreadUtils.hpp"
#include "formats/compact/CompactEntryScanner.hpp"
#include "formats/compact/EntryBatches.hpp"
#include "formats/compact/QuorvaneCompactCoverageReportHandler.hpp"
#include "formats/compact/QuorvaneCompactCoverageReport.hpp"

namespace quorvane::formats::compact {

namespace {

using quorvane::json::JsonUtils;
using quorvane::model::CoverageInfoRetriever;
using Entries = quorvane::formats::compact::QuorvaneCompactCoverageReport::Entries;

/** The entries of a batch, read on a worker thread; none when the read gives nothing. */
std::optional<Entries> readBatch(EntryBatches::Batch&& batch) {
    std::optional<Entries> entries = JsonUtils::deserializeFromJson<Entries>(batch);
    EntryBatches::Batch().swap(batch);
    return entries;
}

}  // namespace

std::size_t ParallelCompactReportReader::workers() {
    constexpr std::size_t MOST = 8;
    std::size_t available = quorvane::foundation::concurrency::ThreadUtils::availableProcessors();
    return std::clamp<std::size_t>(available > 1 ? available - 1 : 1, 1, MOST);
}

bool ParallelCompactReportReader::tryReadAndApply(const TextSource& source, CoverageInfoRetriever& retriever,
                                                  std::size_t workers, std::size_t batchBytes) {
    CompactEntryScanner scanner;
    QuorvaneCompactCoverageReportHandler handler(retriever);
    std::size_t index = 0;
    return EntryBatches::readInOrder(source, scanner, workers, batchBytes, readBatch, [&](Entries&& entries) {
        for (auto& entry : entries) {
            handler.handleEntry(std::move(entry), index++);
        }
    });
}

}  // namespace quorvane::formats::compact
