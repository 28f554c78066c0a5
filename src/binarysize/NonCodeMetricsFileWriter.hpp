#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "binarysize/NonCodeMetricsEntry.hpp"

namespace quorvane::foundation::io {
class AtomicFileWriter;
}

namespace quorvane::binarysize {

/**
 * Writes a non-code metrics report entry by entry: one JSON array, compact, under the
 * shared JSON conventions. The file is made in the output's folder, which must exist
 * (IOException otherwise), and appears complete on commit, never replacing a file that
 * appeared meanwhile; without commit nothing remains.
 */
class NonCodeMetricsFileWriter {
public:
    explicit NonCodeMetricsFileWriter(const std::filesystem::path& file);
    ~NonCodeMetricsFileWriter();

    NonCodeMetricsFileWriter(const NonCodeMetricsFileWriter&) = delete;
    NonCodeMetricsFileWriter& operator=(const NonCodeMetricsFileWriter&) = delete;

    void write(const NonCodeMetricsEntry& entry);

    /** The entry as the JSON text of one element; reads the entry only, so any thread may call it. */
    static std::string serialize(const NonCodeMetricsEntry& entry);
    /** Appends an element made by serialize. */
    void writeSerialized(std::string_view element);

    /** Ends the array and puts the file in place. */
    void commit();

private:
    std::unique_ptr<quorvane::foundation::io::AtomicFileWriter> output_;
    bool empty_ = true;
};

}  // namespace quorvane::binarysize
