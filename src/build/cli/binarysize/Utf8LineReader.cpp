/*
 * Cuts a byte stream into lines by refilling one fixed buffer and searching it for terminators.
 * readLine consumes the buffer from position_, calls fill when it is used up, and appends pieces
 * to the caller's string, so a line may span several chunks. Between calls the unread rest of the
 * buffer and skipLineFeed_ carry over. UTF-8 is checked on the finished line, and just when a high
 * bit was seen.
 */
#include "build/cli/binarysize/Utf8LineReader.hpp"

#include <algorithm>
#include <cstring>

#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/string/UnicodeUtils.hpp"

namespace quorvane::build::cli::binarysize {

namespace {

using halvenot::lib::commons::string::UnicodeUtils;

constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

/** The high bits of all bytes in [begin, end): non-zero when one of them is 0x80 or more. */
std::uint64_t highBitsOf(const char* begin, const char* end) {
    std::uint64_t bits = 0;
    const char* c = begin;
    for (; end - c >= 8; c += 8) {
        std::uint64_t word;
        std::memcpy(&word, c, sizeof(word));
        bits |= word;
    }
    for (; c != end; ++c) {
        bits |= static_cast<unsigned char>(*c);
    }
    return bits & HIGH_BITS;
}

/** The first line feed or carriage return in [begin, end), or end. */
const char* findTerminator(const char* begin, const char* end) {
    const auto* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    // The search for a carriage return stops at the line feed: in "a\rb\n" the limit is 3 and the
    // result is 1.
    const char* limit = lineFeed != nullptr ? lineFeed : end;
    const auto* carriageReturn =
        static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(limit - begin)));
    return carriageReturn != nullptr ? carriageReturn : limit;
}

}  // namespace

Utf8LineReader::Utf8LineReader(halvenot::lib::commons::io::InputStream& input)
    : input_(input), buffer_(BUFFER_SIZE) {}

bool Utf8LineReader::fill() {
    if (exhausted_) {
        return false;
    }
    if (closed_) {
        throw halvenot::lib::commons::error::IOException("Stream closed");
    }
    position_ = 0;
    end_ = input_.read(buffer_);
    if (end_ == 0) {
        exhausted_ = true;
        return false;
    }
    return true;
}

bool Utf8LineReader::readLine(std::string& line) {
    line.clear();
    bool started = false;
    std::uint64_t highBits = 0;
    while (true) {
        if (position_ == end_ && !fill()) {
            break;
        }
        // The previous line ended at a carriage return; a line feed here belongs to that
        // terminator. It is dropped before started is set, so "a\r\n" at the end of the input
        // yields one line, not two.
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (buffer_[position_] == '\n') {
                ++position_;
                continue;
            }
        }
        started = true;
        const char* begin = buffer_.data() + position_;
        const char* end = buffer_.data() + end_;
        const char* terminator = findTerminator(begin, end);
        highBits |= highBitsOf(begin, terminator);
        line.append(begin, static_cast<std::size_t>(terminator - begin));
        position_ = static_cast<std::size_t>(terminator - buffer_.data());
        if (terminator != end) {
            skipLineFeed_ = *terminator == '\r';
            ++position_;
            break;
        }
    }
    if (!started) {
        return false;
    }
    lastLineAscii_ = highBits == 0;
    // Checking chunk by chunk would reject a character whose bytes straddle two reads.
    if (!lastLineAscii_ && !UnicodeUtils::isValidUtf8(line)) {
        line = UnicodeUtils::sanitizeUtf8(line);
    }
    return true;
}

void Utf8LineReader::close() {
    closed_ = true;
    // fill tests exhausted_ before closed_, so clearing it makes a later readLine throw instead of
    // reporting the end of the input.
    exhausted_ = false;
    position_ = end_ = 0;
    input_.close();
}

}  // namespace quorvane::build::cli::binarysize
