#pragma once

#include <cstddef>
#include <span>

namespace quorvane::foundation::io {

/**
 * A source of bytes read front to back. Reading failures are IOExceptions. A stream
 * that supports marking can return to a marked position (mark/reset); the others fail
 * reset with an IOException.
 */
class InputStream {
public:
    InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    virtual ~InputStream() = default;

    /**
     * Reads up to buffer.size() bytes into the buffer and answers how many it read;
     * 0 means the end of the stream (or an empty buffer). May read fewer bytes than asked.
     */
    virtual std::size_t read(std::span<char> buffer) = 0;

    /** The next byte (0 to 255), or -1 at the end of the stream. */
    int readByte();

    virtual bool markSupported() const { return false; }
    /** Marks the current position; reset() returns to it while at most readLimit bytes were read since. */
    virtual void mark(std::size_t readLimit);
    virtual void reset();

    /** Releases what the stream holds; reading after closing fails. Closing twice does nothing. */
    virtual void close() {}
};

}  // namespace quorvane::foundation::io
