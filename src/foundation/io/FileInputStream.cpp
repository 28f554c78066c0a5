#include "foundation/io/FileInputStream.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::io {

namespace {

// One read call never asks for more than this (the kernel caps single reads near 2 GiB).
constexpr std::size_t MAX_READ = std::size_t{1} << 30;

std::string describe(const std::filesystem::path& file, const std::string& reason) {
    return file.string() + " (" + reason + ")";
}

}  // namespace

FileInputStream::FileInputStream(const std::filesystem::path& file) : file_(file) {
    // Non-blocking open so that a named pipe without a writer cannot stall us here.
    int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        throw quorvane::foundation::errors::FileNotFoundException(describe(file, std::strerror(errno)));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        int code = errno;
        ::close(descriptor);
        throw quorvane::foundation::errors::FileNotFoundException(describe(file, std::strerror(code)));
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        throw quorvane::foundation::errors::FileNotFoundException(describe(file, "Is a directory"));
    }
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        // Devices never end (or block); they are no report files.
        ::close(descriptor);
        throw quorvane::foundation::errors::FileNotFoundException(describe(file, "Not a regular file"));
    }
    // Blocking reads from here: a pipe without writer reads as ended, one with a writer waits for it.
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        int code = errno;
        ::close(descriptor);
        throw quorvane::foundation::errors::FileNotFoundException(describe(file, std::strerror(code)));
    }
    descriptor_ = descriptor;
    if (S_ISREG(status.st_mode)) {
        length_ = static_cast<std::uint64_t>(status.st_size);
    }
}

FileInputStream::~FileInputStream() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::size_t FileInputStream::read(std::span<char> buffer) {
    if (descriptor_ < 0) {
        throw quorvane::foundation::errors::IOException("Stream closed");
    }
    if (buffer.empty()) {
        return 0;
    }
    while (true) {
        ssize_t count = ::read(descriptor_, buffer.data(), std::min(buffer.size(), MAX_READ));
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            throw quorvane::foundation::errors::IOException(describe(file_, std::strerror(errno)));
        }
    }
}

void FileInputStream::close() {
    if (descriptor_ >= 0) {
        int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0 && errno != EINTR) {
            throw quorvane::foundation::errors::IOException(describe(file_, std::strerror(errno)));
        }
    }
}

}  // namespace quorvane::foundation::io
