#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/concurrency/OrderedBatches.hpp"
#include "foundation/concurrency/ThreadUtils.hpp"

namespace quorvane::formats::compact {

/**
 * Reads the entries of a large JSON document on several threads: the calling thread finds
 * the entries in the text as it arrives (a scanner), worker threads read neighbouring
 * entries in batches, and the calling thread uses the batches in document order.
 *
 * The scanner answers `EStep next(std::string_view text)` with the steps of
 * CompactEntryScanner (NEED_TEXT, ENTRY, LIST_END, DONE, UNSUPPORTED), and offers
 * `discard(count)`, `entryBegin()`, `entryEnd()`, `entryKind()` (entries of one kind go
 * into one batch; an int), `keepFrom()` and `accepted()`: whether the document it
 * followed to its end is one the batches stand for whole.
 *
 * Nothing here reports a failure: a document the scanner cannot follow, or any failure on
 * the way (a batch that cannot be read, a use that throws, a failing source), ends the read
 * with the answer false, and the caller reads the document the usual way, which gives the
 * exact message. The batches used before that stay used.
 */
class EntryBatches {
public:
    /** Appends the next piece of the document's text to its argument; false once the text has ended. */
    using TextSource = std::function<bool(std::string&)>;
    /** Neighbouring entries of one list and one kind, as the text of a JSON array. */
    struct Batch {
        std::string text;
        int kind = 0;
    };

    EntryBatches() = delete;

    /** Threads that read batches; the calling thread finds and uses them meanwhile. */
    static std::size_t workers() {
        constexpr std::size_t MOST = 8;
        std::size_t available = quorvane::foundation::concurrency::ThreadUtils::availableProcessors();
        return std::clamp<std::size_t>(available > 1 ? available - 1 : 1, 1, MOST);
    }

    /** Text per batch: large enough that handing a batch over is rare, small enough that few are held. */
    static constexpr std::size_t BATCH_BYTES = std::size_t{256} << 10;

    /** The largest entry (or member name) that is cut out of the text and read apart. */
    static constexpr std::size_t MAX_ENTRY_BYTES = std::size_t{64} << 20;

    /**
     * read(Batch&&) runs on `workers` threads, a batch of about `batchBytes` of text each,
     * and answers a std::optional (none: the batch could not be read); use(result) runs on
     * the calling thread in document order. True when the whole document was read so.
     */
    template <class Scanner, class Read, class Use>
    static bool readInOrder(const TextSource& source, Scanner& scanner, std::size_t workers, std::size_t batchBytes,
                            const Read& read, const Use& use) {
        Cutter<Scanner> cutter(source, scanner, batchBytes);
        auto useBatch = [&](auto&& result) {
            if (cutter.failed()) {
                return;
            }
            if (!result) {
                cutter.fail();
                return;
            }
            try {
                use(std::move(*result));
            } catch (...) {
                cutter.fail();
            }
        };
        auto readBatch = [&read](Batch&& batch) {
            try {
                return read(std::move(batch));
            } catch (...) {
                // The whole read that follows reports it exactly.
                return decltype(read(std::move(batch))){};
            }
        };
        // The batches held are those being read plus one being used.
        quorvane::foundation::concurrency::OrderedBatches::stream(
            workers + 1, [&cutter] { return cutter.next(); }, readBatch, useBatch);
        return !cutter.failed();
    }

private:
    /** Cuts the document's text into batches of entries as it arrives, on the calling thread. */
    template <class Scanner>
    class Cutter {
    public:
        Cutter(const TextSource& source, Scanner& scanner, std::size_t batchBytes)
            : source_(source), scanner_(scanner), batchBytes_(batchBytes) {}

        /** The next batch; none at the end of the document or when it cannot be followed (see failed()). */
        std::optional<Batch> next() {
            using EStep = typename Scanner::EStep;
            while (!failed_ && !finished_) {
                switch (scanner_.next(text_)) {
                    case EStep::ENTRY: {
                        std::optional<Batch> ended;
                        if (batchOpen_ && scanner_.entryKind() != batchKind_) {
                            ended = takeBatch();
                        }
                        if (!batchOpen_) {
                            batchOpen_ = true;
                            batchBegin_ = scanner_.entryBegin();
                            batchKind_ = scanner_.entryKind();
                        }
                        batchEnd_ = scanner_.entryEnd();
                        if (ended) {
                            return ended;
                        }
                        if (batchEnd_ - batchBegin_ >= batchBytes_) {
                            return takeBatch();
                        }
                        break;
                    }
                    case EStep::LIST_END:
                        if (batchOpen_) {
                            return takeBatch();
                        }
                        break;
                    case EStep::DONE:
                        finished_ = true;
                        failed_ = !scanner_.accepted();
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
            batch.kind = batchKind_;
            batch.text.reserve(entries.size() + 2);
            batch.text += '[';
            batch.text += entries;
            batch.text += ']';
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

        const TextSource& source_;
        Scanner& scanner_;
        std::size_t batchBytes_;
        std::string text_;
        bool batchOpen_ = false;
        std::size_t batchBegin_ = 0;
        std::size_t batchEnd_ = 0;
        int batchKind_ = 0;
        bool finished_ = false;
        bool failed_ = false;
    };
};

}  // namespace quorvane::formats::compact
