#pragma once

#include <zlib.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/io/OutputStream.hpp"

namespace quorvane::foundation::io {

/**
 * Compresses the bytes it is given into a zlib stream (deflate with the zlib header and
 * the Adler-32 trailer) written into another stream. Input is collected in a buffer and
 * compressed in pieces; finish() ends the stream with its last block and trailer. The
 * wrapped stream is neither finished nor closed.
 */
class DeflaterOutputStream : public OutputStream {
public:
    /** Compresses at zlib's default level and strategy unless another level is given. */
    explicit DeflaterOutputStream(OutputStream& out, int level = Z_DEFAULT_COMPRESSION,
                                  std::size_t bufferSize = DEFAULT_BUFFER_SIZE);
    ~DeflaterOutputStream() override;

    void write(std::string_view bytes) override;
    void put(char byte) override {
        if (finished_ || input_.size() == bufferSize_) {
            compressInput();
        }
        input_.push_back(byte);
    }

    /** Compresses what is buffered and writes the end of the stream; at most once, no writes after it. */
    void finish();

    static constexpr std::size_t DEFAULT_BUFFER_SIZE = 1 << 16;

private:
    /** Compresses the buffered input. */
    void compressInput();
    /** Runs deflate over the bytes with the given flush mode, writing what it produces. */
    void deflateBytes(std::string_view bytes, int flush);
    void ensureOpen() const;

    OutputStream& out_;
    std::size_t bufferSize_;
    std::string input_;
    std::string output_;
    z_stream stream_{};
    bool finished_ = false;
};

}  // namespace quorvane::foundation::io
