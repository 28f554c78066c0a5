#include "build/cli/binarysize/Utf8LineReader.hpp"

#include <algorithm>
#include <cstring>

#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/string/UnicodeUtils.hpp"

namespace quorvane::build::cli::binarysize {

namespace {

using halvenot::lib::commons::string::UnicodeUtils;

constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

/**
 * Marks the bytes of a word that equal `byte` with their high bit. Borrows may also mark
 * bytes above a marked one, so only the lowest mark is certain, which is all we use.
 */
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte) {
    std::uint64_t probe = word ^ (ONES * byte);
    return (probe - ONES) & ~probe & HIGH_BITS;
}

/**
 * The first line feed or carriage return in [begin, end), or end, testing eight bytes
 * at a time; `highBits` collects the high bits of the bytes before it (non-zero when a
 * byte of 0x80 or more lies there).
 */
const char* findTerminator(const char* begin, const char* end, std::uint64_t& highBits) {
    const char* c = begin;
    for (; end - c >= 8; c += 8) {
        std::uint64_t word;
        std::memcpy(&word, c, sizeof(word));
        std::uint64_t terminators = bytesEqual(word, '\n') | bytesEqual(word, '\r');
        if (terminators != 0) {
            auto index = static_cast<unsigned>(__builtin_ctzll(terminators)) / 8;
            highBits |= word & HIGH_BITS & ((std::uint64_t{1} << (index * 8)) - 1);
            return c + index;
        }
        highBits |= word & HIGH_BITS;
    }
    for (; c != end; ++c) {
        if (*c == '\n' || *c == '\r') {
            return c;
        }
        highBits |= static_cast<unsigned char>(*c) & 0x80U;
    }
    return end;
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
        const char* terminator = findTerminator(begin, end, highBits);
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
    if (!lastLineAscii_ && !UnicodeUtils::isValidUtf8(line)) {
        line = UnicodeUtils::sanitizeUtf8(line);
    }
    ++linesRead_;
    return true;
}

void Utf8LineReader::close() {
    closed_ = true;
    exhausted_ = false;
    position_ = end_ = 0;
    input_.close();
}

}  // namespace quorvane::build::cli::binarysize
