#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "formats/compact/EntryBatches.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace quorvane::formats::compact {

/**
 * Reads a large compact coverage document on several threads: the calling thread finds
 * the entries in the text as it arrives (CompactEntryScanner), worker threads read them
 * in batches, and the calling thread applies them to the registry in document order, as
 * the whole read does (QuorvaneCompactCoverageReportHandler).
 *
 * Nothing here reports a failure. When the document is not of the shape the scanner
 * follows, or anything fails on the way (a malformed entry, a refused entry, a failing
 * read), the answer is false: the entries before it have been applied, and the caller
 * reads the whole document the usual way, which gives the exact message. Applying a prefix
 * of the entries before all of them leaves what applying them once does (unions of line
 * sets; the last probes of each path win).
 */
class ParallelCompactReportReader {
public:
    /** Appends the next piece of the document's text to its argument; false once the text has ended. */
    using TextSource = EntryBatches::TextSource;

    ParallelCompactReportReader() = delete;

    /**
     * Applies the document's entries to the registry; true when the whole document was
     * read that way. `workers` threads read batches of about `batchBytes` of text each.
     */
    static bool tryReadAndApply(const TextSource& source,
                                quorvane::model::CoverageInfoRetriever& retriever,
                                std::size_t workers = EntryBatches::workers(),
                                std::size_t batchBytes = EntryBatches::BATCH_BYTES);
};

}  // namespace quorvane::formats::compact
