#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/io/InputStream.hpp"

namespace quorvane::binarysize {

/**
 * Splits a byte stream into lines, reading it forward in chunks. A line ends at a
 * line feed, a carriage return, or a carriage return directly followed by a line feed
 * (one terminator even when the two arrive in different chunks); no other character
 * ends a line. A last line without terminator is still a line; a terminator at the very
 * end starts no further line. Each line is delivered as valid UTF-8: malformed
 * sequences become U+FFFD (a byte-order mark is kept as the character U+FEFF).
 */
class Utf8LineReader {
public:
    static constexpr std::size_t BUFFER_SIZE = 64 * 1024;

    explicit Utf8LineReader(quorvane::foundation::io::InputStream& input);

    /** Reads the next line into `line` (without terminator); false at the end of the input. */
    bool readLine(std::string& line);

    /** Whether the line read last holds ASCII characters only. */
    bool lastLineAscii() const { return lastLineAscii_; }

    void close();

private:
    bool fill();

    quorvane::foundation::io::InputStream& input_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;
    bool skipLineFeed_ = false;
    bool closed_ = false;
    bool lastLineAscii_ = true;
};

}  // namespace quorvane::binarysize
