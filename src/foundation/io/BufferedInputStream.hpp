#pragma once

#include <vector>

#include "foundation/io/InputStream.hpp"

namespace quorvane::foundation::io {

/**
 * Reads another stream through a buffer and adds mark and reset to it. Bytes read into
 * the buffer are taken from the wrapped stream, whether or not they are used.
 */
class BufferedInputStream : public InputStream {
public:
    static constexpr std::size_t DEFAULT_BUFFER_SIZE = 8192;

    explicit BufferedInputStream(InputStream& in, std::size_t bufferSize = DEFAULT_BUFFER_SIZE);

    std::size_t read(std::span<char> buffer) override;
    bool markSupported() const override { return true; }
    void mark(std::size_t readLimit) override;
    void reset() override;
    /** Closes the wrapped stream. */
    void close() override { in_.close(); }

private:
    /** Makes bytes available in the buffer; false at the end of the wrapped stream. */
    bool fill();

    InputStream& in_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t count_ = 0;
    // Start of the marked bytes kept in the buffer; none while no mark is valid.
    bool marked_ = false;
    std::size_t markPosition_ = 0;
    std::size_t markLimit_ = 0;
};

}  // namespace quorvane::foundation::io
