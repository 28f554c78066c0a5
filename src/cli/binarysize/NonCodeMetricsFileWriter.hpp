#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

#include "binarysize/NonCodeMetricsEntry.hpp"

namespace quorvane::cli::binarysize {

/**
 * Writes a non-code metrics report: one JSON array, compact, under the shared JSON
 * conventions, its entries made and formatted in batches on worker threads and written in
 * order. The file is made in the output's folder, which must exist (IOException otherwise),
 * and appears complete once every entry is written, never replacing a file that appeared
 * meanwhile; after a failure nothing remains.
 */
class NonCodeMetricsFileWriter {
public:
    using NonCodeMetricsEntry = quorvane::binarysize::NonCodeMetricsEntry;
    /** The entry at a position of the report; called on several threads at once. */
    using EntryAt = std::function<NonCodeMetricsEntry(std::size_t)>;

    NonCodeMetricsFileWriter() = delete;

    /** Writes the entries entryAt(0) to entryAt(count - 1) into the file. */
    static void writeNonCodeMetricsToJsonFile(const std::filesystem::path& file, std::size_t count,
                                              const EntryAt& entryAt);
};

}  // namespace quorvane::cli::binarysize
