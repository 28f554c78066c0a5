#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "foundation/io/InputStream.hpp"

namespace quorvane::foundation::io {

/**
 * A stream over the bytes of a file. Opening never blocks: a named pipe without a writer
 * opens at once and reads as empty. Only regular files and pipes are read; a missing
 * file, a directory, a device or an unreadable file fails with a FileNotFoundException.
 */
class FileInputStream : public InputStream {
public:
    explicit FileInputStream(const std::filesystem::path& file);
    ~FileInputStream() override;

    std::size_t read(std::span<char> buffer) override;
    void close() override;

    /** The length of a regular file when it was opened; none for a pipe. */
    std::optional<std::uint64_t> regularFileLength() const { return length_; }

private:
    std::filesystem::path file_;
    int descriptor_ = -1;
    std::optional<std::uint64_t> length_;
};

}  // namespace quorvane::foundation::io
