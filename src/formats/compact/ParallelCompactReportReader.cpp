#include "formats/compact/ParallelCompactReportReader.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "json/JsonUtils.hpp"
#include "foundation/concurrency/OrderedBatches.hpp"
#include "formats/compact/CompactEntryScanner.hpp"
#include "formats/compact/QuorvaneCompactCoverageReportHandler.hpp"
#include "formats/compact/QuorvaneCompactCoverageReport.hpp"

namespace quorvane::formats::compact {

namespace {

using quorvane::json::JsonUtils;
using quorvane::model::CoverageInfoRetriever;
using quorvane::foundation::concurrency::OrderedBatches;
using Entries = quorvane::formats::compact::QuorvaneCompactCoverageReport::Entries;
using EStep = CompactEntryScanner::EStep;

/** The largest entry (or member name) that is cut out of the text and read apart. */
constexpr std::size_t MAX_ENTRY_BYTES = std::size_t{64} << 20;

/** Neighbouring entries of one list, as the text of a JSON array. */
using Batch = std::string;

/** Cuts the document's text into batches of entries as it arrives, on the calling thread. */
class BatchCutter {
public:
    BatchCutter(const ParallelCompactReportReader::TextSource& source, std::size_t batchBytes)
        : source_(source), batchBytes_(batchBytes) {}

    /** The next batch; none at the end of the document or when it cannot be followed (see failed()). */
    std::optional<Batch> next() {
        while (!failed_ && !finished_) {
            switch (scanner_.next(text_)) {
                case EStep::ENTRY:
                    if (!batchOpen_) {
                        batchOpen_ = true;
                        batchBegin_ = scanner_.entryBegin();
                    }
                    batchEnd_ = scanner_.entryEnd();
                    if (batchEnd_ - batchBegin_ >= batchBytes_) {
                        return takeBatch();
                    }
                    break;
                case EStep::LIST_END:
                    if (batchOpen_) {
                        return takeBatch();
                    }
                    break;
                case EStep::DONE:
                    finished_ = true;
                    failed_ = !scanner_.coverageSeen();
                    if (batchOpen_ && !failed_) {
                        return takeBatch();
                    }
                    break;
                case EStep::NEED_TEXT:
                    dropUsedText();
                    if (text_.size() - scanner_.keepFrom() > MAX_ENTRY_BYTES) {
                        // One entry this large is read more frugally by the whole read, which
                        // does not hold its text twice.
                        failed_ = true;
                    } else if (!source_(text_)) {
                        // The document ends before its closing brace.
                        failed_ = true;
                    }
                    break;
                case EStep::UNSUPPORTED:
                    failed_ = true;
                    break;
            }
        }
        return std::nullopt;
    }

    /** Stops at once: what comes next is not read. */
    void fail() { failed_ = true; }
    bool failed() const { return failed_; }

private:
    Batch takeBatch() {
        std::string_view entries = std::string_view(text_).substr(batchBegin_, batchEnd_ - batchBegin_);
        Batch batch;
        batch.reserve(entries.size() + 2);
        batch += '[';
        batch += entries;
        batch += ']';
        batchOpen_ = false;
        return batch;
    }

    /** Forgets the text that is cut already, once it is the larger part of what is held. */
    void dropUsedText() {
        std::size_t used = batchOpen_ ? batchBegin_ : scanner_.keepFrom();
        if (used > 0 && used >= text_.size() / 2) {
            text_.erase(0, used);
            scanner_.discard(used);
            batchBegin_ -= batchOpen_ ? used : 0;
            batchEnd_ -= batchOpen_ ? used : 0;
        }
    }

    const ParallelCompactReportReader::TextSource& source_;
    std::size_t batchBytes_;
    CompactEntryScanner scanner_;
    std::string text_;
    bool batchOpen_ = false;
    std::size_t batchBegin_ = 0;
    std::size_t batchEnd_ = 0;
    bool finished_ = false;
    bool failed_ = false;
};

/** The entries of a batch, read on a worker thread; none when the read fails in any way. */
std::optional<Entries> readBatch(Batch&& batch) {
    try {
        std::optional<Entries> entries = JsonUtils::deserializeFromJson<Entries>(batch);
        Batch().swap(batch);
        return entries;
    } catch (...) {
        // The whole read that follows reports it exactly.
        return std::nullopt;
    }
}

}  // namespace

std::size_t ParallelCompactReportReader::workers() {
    constexpr std::size_t MOST = 8;
    unsigned available = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(available > 1 ? available - 1 : 1, 1, MOST);
}

bool ParallelCompactReportReader::tryReadAndApply(const TextSource& source, CoverageInfoRetriever& retriever,
                                                  std::size_t workers, std::size_t batchBytes) {
    BatchCutter cutter(source, batchBytes);
    QuorvaneCompactCoverageReportHandler handler(retriever);
    std::size_t index = 0;
    auto apply = [&](std::optional<Entries>&& entries) {
        if (cutter.failed()) {
            return;
        }
        if (!entries) {
            cutter.fail();
            return;
        }
        try {
            for (auto& entry : *entries) {
                handler.handleEntry(std::move(entry), index++);
            }
        } catch (...) {
            cutter.fail();
        }
    };
    // The batches held are those being read plus one being applied.
    OrderedBatches::stream(workers + 1, [&cutter] { return cutter.next(); }, readBatch, apply);
    return !cutter.failed();
}

}  // namespace quorvane::formats::compact
