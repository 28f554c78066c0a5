#include "binarysize/Utf8LineReader.hpp"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "foundation/errors/Exceptions.hpp"
#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::binarysize {

namespace {

using quorvane::foundation::text::UnicodeUtils;

constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

#ifndef __SSE2__
constexpr std::uint64_t LINE_FEEDS = 0x0A0A0A0A0A0A0A0AULL;
constexpr std::uint64_t CARRIAGE_RETURNS = 0x0D0D0D0D0D0D0D0DULL;
constexpr std::uint64_t LOW_BITS = 0x0101010101010101ULL;

/** Non-zero when one of the word's bytes is zero (exact as to whether, not as to which). */
constexpr std::uint64_t zeroByte(std::uint64_t word) {
    return (word - LOW_BITS) & ~word & HIGH_BITS;
}
#endif

/**
 * The first line feed or carriage return in [begin, end), or end, found in the same pass
 * that gathers the high bits of the bytes before it (non-zero when one is 0x80 or more).
 */
const char* findTerminator(const char* begin, const char* end, std::uint64_t& highBits) {
    const char* c = begin;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    for (; end - c >= 16; c += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        auto terminators = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, lineFeed), _mm_cmpeq_epi8(block, carriageReturn))));
        auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (terminators != 0) {
            int at = __builtin_ctz(terminators);
            highBits |= (high & ((1U << at) - 1)) != 0 ? HIGH_BITS : 0;
            return c + at;
        }
        highBits |= high != 0 ? HIGH_BITS : 0;
    }
#else
    for (; end - c >= 8; c += 8) {
        std::uint64_t word;
        std::memcpy(&word, c, sizeof(word));
        if (zeroByte(word ^ LINE_FEEDS) != 0 || zeroByte(word ^ CARRIAGE_RETURNS) != 0) {
            break;
        }
        highBits |= word & HIGH_BITS;
    }
#endif
    for (; c != end && *c != '\n' && *c != '\r'; ++c) {
        highBits |= static_cast<unsigned char>(*c) & 0x80U;
    }
    return c;
}

}  // namespace

Utf8LineReader::Utf8LineReader(quorvane::foundation::io::InputStream& input)
    : input_(input), buffer_(BUFFER_SIZE) {}

bool Utf8LineReader::fill() {
    if (exhausted_) {
        return false;
    }
    if (closed_) {
        throw quorvane::foundation::errors::IOException("Stream closed");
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
    lastLineAscii_ = (highBits & HIGH_BITS) == 0;
    if (!lastLineAscii_ && !UnicodeUtils::isValidUtf8(line)) {
        line = UnicodeUtils::sanitizeUtf8(line);
    }
    return true;
}

void Utf8LineReader::close() {
    closed_ = true;
    exhausted_ = false;
    position_ = end_ = 0;
    input_.close();
}

}  // namespace quorvane::binarysize
