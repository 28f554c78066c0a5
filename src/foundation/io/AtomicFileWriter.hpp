#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/io/OutputStream.hpp"

namespace quorvane::foundation::io {

/**
 * The one way the tool writes an output file. Bytes go, buffered, into a temporary file
 * in the target's directory; commit() puts that file in place under the target's name,
 * and only if nothing exists under that name at that moment: a file (or link) that
 * appeared meanwhile is never replaced. Until commit() succeeds nobody sees a partial
 * output; a writer destroyed without a successful commit removes its temporary file.
 *
 * It is an OutputStream, so encoding stages and the JSON writer stream straight into it.
 *
 * Every failure, a full disk or a short write included, is an IOException naming the
 * target. After a failure the writer accepts no more bytes and cannot be committed.
 *
 * The temporary file is an unnamed file of the directory where the file system offers
 * one (it then vanishes with the process, whatever ends it), otherwise a hidden file
 * named after the target with a random suffix.
 */
class AtomicFileWriter : public quorvane::foundation::io::OutputStream {
public:
    /** How the temporary file is made; the named form exists for file systems without unnamed files. */
    enum class ETemporaryFile { UNNAMED_WHERE_POSSIBLE, NAMED };

    /** Opens the temporary file; the target's directory must exist (IOException otherwise). */
    explicit AtomicFileWriter(std::filesystem::path target,
                              ETemporaryFile temporaryFile = ETemporaryFile::UNNAMED_WHERE_POSSIBLE);
    ~AtomicFileWriter() override;

    /** Appends bytes; large pieces bypass the buffer. */
    void write(std::string_view bytes) override;
    /** Appends one byte. */
    void put(char byte) override {
        if (used_ == BUFFER_SIZE) {
            flushBuffer();
        }
        buffer_[used_++] = byte;
    }

    /** Writes what is buffered, closes the file and moves it into place; at most once. */
    void commit();

    const std::filesystem::path& target() const { return target_; }

    static constexpr std::size_t BUFFER_SIZE = 1 << 16;

private:
    void openTemporaryFile(ETemporaryFile temporaryFile);
    void flushBuffer();
    void writeFully(const char* data, std::size_t size);
    void linkIntoPlace();
    void discard() noexcept;
    void ensureWritable() const;
    [[noreturn]] void fail(const std::string& what, int error);

    std::filesystem::path target_;
    std::filesystem::path directory_;
    std::filesystem::path temporaryPath_;  // empty for an unnamed temporary file
    int fd_ = -1;
    bool failed_ = false;
    bool committed_ = false;
    std::size_t used_ = 0;
    std::string buffer_;
};

}  // namespace quorvane::foundation::io
