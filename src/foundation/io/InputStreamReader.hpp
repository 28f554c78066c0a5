#pragma once

#include <memory>
#include <string>

#include "foundation/io/BufferedInputStream.hpp"
#include "foundation/io/InputStream.hpp"
#include "foundation/io/TextDecoder.hpp"

namespace quorvane::foundation::io {

/**
 * Reads the text of a byte stream in one encoding, chunk by chunk, as UTF-8. Malformed
 * sequences become U+FFFD. The reader does not close the stream.
 */
class InputStreamReader {
public:
    /** Bytes read per call; large enough that system calls and per-chunk work stay negligible. */
    static constexpr std::size_t CHUNK_SIZE = std::size_t{1} << 16;

    InputStreamReader(InputStream& in, ETextEncoding encoding) : in_(&in), decoder_(encoding) {}
    /** Reads through `buffered`, which wraps the caller's stream and is kept alive by the reader. */
    InputStreamReader(std::unique_ptr<BufferedInputStream> buffered, ETextEncoding encoding)
        : buffered_(std::move(buffered)), in_(buffered_.get()), decoder_(encoding) {}

    /** Appends the text of the next chunk to `out`; false once the stream has ended. */
    bool read(std::string& out);

    /** All remaining text. */
    std::string readAll();

private:
    std::unique_ptr<BufferedInputStream> buffered_;
    InputStream* in_;
    TextDecoder decoder_;
    std::unique_ptr<char[]> chunk_;
    bool ended_ = false;
};

}  // namespace quorvane::foundation::io
