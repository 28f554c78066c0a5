/*
 * Streams a file through a POSIX descriptor, with -1 standing for closed. The constructor opens,
 * checks and switches the descriptor to blocking mode; read and close then rely on that state.
 */
#include "build/cli/binarysize/FileCharacterSource.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/commons/error/Exceptions.hpp"

namespace quorvane::build::cli::binarysize {

namespace {

using halvenot::lib::commons::error::FileNotFoundException;
using halvenot::lib::commons::error::IOException;

std::string describeError(const std::string& name, int error) {
    return name + " (" + std::strerror(error) + ")";
}

}  // namespace

FileCharacterSource::FileCharacterSource(const std::filesystem::path& path) : name_(path.string()) {
    // Non-blocking only for the open itself: opening a FIFO otherwise waits for a writer.
    descriptor_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0) {
        // errno is saved first, because later calls may change it.
        int error = errno;
        if (error == ENOENT) {
            throw FileNotFoundException(describeError(name_, error));
        }
        throw IOException(describeError(name_, error));
    }
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        int error = errno;
        // The destructor does not run when a constructor throws, so the descriptor is released
        // here.
        close();
        throw IOException(describeError(name_, error));
    }
    // Opening a directory read-only succeeds, so it has to be detected separately.
    if (S_ISDIR(status.st_mode)) {
        close();
        throw IOException(describeError(name_, EISDIR));
    }
    // With O_NONBLOCK left on, reading an idle pipe would fail with EAGAIN instead of waiting.
    int flags = ::fcntl(descriptor_, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        int error = errno;
        close();
        throw IOException(describeError(name_, error));
    }
}

FileCharacterSource::~FileCharacterSource() {
    close();
}

std::size_t FileCharacterSource::read(char* buffer, std::size_t capacity) {
    if (descriptor_ < 0) {
        throw IOException("Stream closed: " + name_);
    }
    // A signal can interrupt a read before any data arrives; only that case is retried.
    while (true) {
        ssize_t count = ::read(descriptor_, buffer, capacity);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            throw IOException(describeError(name_, errno));
        }
    }
}

void FileCharacterSource::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        // Makes a second close do nothing and a later read throw.
        descriptor_ = -1;
    }
}

}  // namespace quorvane::build::cli::binarysize
