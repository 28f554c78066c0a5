#pragma once

#include <cstddef>
#include <functional>
#include <string>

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
    using TextSource = std::function<bool(std::string&)>;

    ParallelCompactReportReader() = delete;

    /** Threads that read entries; the calling thread finds and applies them meanwhile. */
    static std::size_t workers();

    /**
     * Applies the document's entries to the registry; true when the whole document was
     * read that way. `workers` threads read batches of about `batchBytes` of text each.
     */
    static bool tryReadAndApply(const TextSource& source,
                                quorvane::model::CoverageInfoRetriever& retriever,
                                std::size_t workers = ParallelCompactReportReader::workers(),
                                std::size_t batchBytes = BATCH_BYTES);

    /** Text per batch: large enough that handing a batch over is rare, small enough that few are held. */
    static constexpr std::size_t BATCH_BYTES = std::size_t{256} << 10;
};

}  // namespace quorvane::formats::compact
