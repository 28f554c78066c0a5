#include "formats/compact/ParallelCompactReportReader.hpp"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/compact/CompactEntryScanner.hpp"
#include "formats/compact/EntryBatches.hpp"
#include "formats/compact/QuorvaneCompactCoverageReport.hpp"
#include "formats/compact/QuorvaneCompactCoverageReportHandler.hpp"
#include "json/JsonUtils.hpp"

namespace quorvane::formats::compact {

namespace {

using quorvane::json::JsonUtils;
using quorvane::model::CoverageInfoRetriever;
using Entries = quorvane::formats::compact::QuorvaneCompactCoverageReport::Entries;

/** The entries of a batch, read on a worker thread; none when the read gives nothing. */
std::optional<Entries> readBatch(EntryBatches::Batch&& batch) {
    std::optional<Entries> entries = JsonUtils::deserializeFromJson<Entries>(batch.text);
    std::string().swap(batch.text);
    return entries;
}

}  // namespace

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
