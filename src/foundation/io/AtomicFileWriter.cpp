#include "foundation/io/AtomicFileWriter.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::io {

namespace {

using quorvane::foundation::errors::IllegalStateException;
using quorvane::foundation::errors::IOException;

std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";
    text += path.native();
    text += '\'';
    return text;
}

// A file size limit must end a write with EFBIG, an ordinary I/O error, instead of
// killing the process.
void ignoreFileSizeSignal() {
    static const bool IGNORED = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)IGNORED;
}

// Unnamed temporary files are linked into place through their /proc entry.
bool canLinkUnnamedFiles() {
    static const bool AVAILABLE = ::access("/proc/self/fd", X_OK) == 0;
    return AVAILABLE;
}

std::string randomSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, ETemporaryFile temporaryFile)
    : target_(std::move(target)), buffer_(BUFFER_SIZE, '\0') {
    ignoreFileSizeSignal();
    if (target_.filename().empty() || target_.filename() == "." || target_.filename() == "..") {
        failed_ = true;
        throw IOException("Cannot write " + quoted(target_) + ": the path names a directory, not a file");
    }
    directory_ = target_.parent_path();
    if (directory_.empty()) {
        directory_ = ".";
    }
    openTemporaryFile(temporaryFile);
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::openTemporaryFile(ETemporaryFile temporaryFile) {
    if (temporaryFile == ETemporaryFile::UNNAMED_WHERE_POSSIBLE && canLinkUnnamedFiles()) {
        fd_ = ::open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            return;
        }
        // Only a file system without unnamed files falls back to a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            fail("Cannot create a temporary file in " + quoted(directory_) + " for " + quoted(target_), errno);
        }
    }
    std::string hiddenPrefix = ".";
    hiddenPrefix += target_.filename().native();
    hiddenPrefix += '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = directory_ / (hiddenPrefix + randomSuffix() + ".tmp");
        fd_ = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporaryPath_ = std::move(candidate);
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    fail("Cannot create a temporary file in " + quoted(directory_) + " for " + quoted(target_), errno);
}

void AtomicFileWriter::write(std::string_view bytes) {
    ensureWritable();
    if (bytes.size() <= BUFFER_SIZE - used_) {
        std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
        return;
    }
    flushBuffer();
    if (bytes.size() >= BUFFER_SIZE) {
        writeFully(bytes.data(), bytes.size());
    } else {
        std::memcpy(buffer_.data(), bytes.data(), bytes.size());
        used_ = bytes.size();
    }
}

void AtomicFileWriter::flushBuffer() {
    ensureWritable();
    std::size_t size = used_;
    used_ = 0;
    writeFully(buffer_.data(), size);
}

void AtomicFileWriter::writeFully(const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot write " + quoted(target_), errno);
        }
        if (written == 0) {
            fail("Cannot write " + quoted(target_), ENOSPC);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFileWriter::commit() {
    flushBuffer();
    linkIntoPlace();
    committed_ = true;
}

void AtomicFileWriter::linkIntoPlace() {
    if (temporaryPath_.empty()) {
        std::string procEntry = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, procEntry.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            fail("Cannot create " + quoted(target_), errno);
        }
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            int closeError = errno;
            ::unlink(target_.c_str());  // the name is ours: we have just created it
            fail("Cannot write " + quoted(target_), closeError);
        }
        return;
    }
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        fail("Cannot write " + quoted(target_), errno);
    }
    if (::renameat2(AT_FDCWD, temporaryPath_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
        temporaryPath_.clear();
        return;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        fail("Cannot create " + quoted(target_), errno);
    }
    // The file system cannot rename without replacing: a hard link never replaces either.
    if (::link(temporaryPath_.c_str(), target_.c_str()) != 0) {
        fail("Cannot create " + quoted(target_), errno);
    }
    ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

void AtomicFileWriter::ensureWritable() const {
    if (failed_ || committed_) {
        throw IllegalStateException("The output " + quoted(target_) + " is no longer open for writing");
    }
}

void AtomicFileWriter::discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

void AtomicFileWriter::fail(const std::string& what, int error) {
    failed_ = true;
    discard();
    if (error == EEXIST) {
        throw IOException(what + ": a file of that name appeared meanwhile and is not replaced");
    }
    throw IOException(what + ": " + std::strerror(error));
}

}  // namespace quorvane::foundation::io
