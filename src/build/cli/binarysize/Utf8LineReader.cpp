#include "build/cli/binarysize/Utf8LineReader.hpp"

#include <algorithm>
#include <cstring>

#include "lib/commons/error/Exceptions.hpp"
#include "lib/commons/string/UnicodeUtils.hpp"

namespace quorvane::build::cli::binarysize {

namespace {

using halvenot::lib::commons::string::UnicodeUtils;

bool isAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof(word));
        if ((word & 0x8080808080808080ULL) != 0) {
            return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

/** The first line feed or carriage return in [begin, end), or end. */
const char* findTerminator(const char* begin, const char* end) {
    const auto* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    const char* limit = lineFeed != nullptr ? lineFeed : end;
    const auto* carriageReturn =
        static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(limit - begin)));
    return carriageReturn != nullptr ? carriageReturn : limit;
}

}  // namespace

Utf8LineReader::Utf8LineReader(CharacterSource& source) : source_(source), buffer_(BUFFER_SIZE) {}

bool Utf8LineReader::fill() {
    if (exhausted_) {
        return false;
    }
    if (closed_) {
        throw halvenot::lib::commons::error::IOException("Stream closed: " + source_.name());
    }
    position_ = 0;
    end_ = source_.read(buffer_.data(), buffer_.size());
    if (end_ == 0) {
        exhausted_ = true;
        return false;
    }
    return true;
}

bool Utf8LineReader::readLine(std::string& line) {
    line.clear();
    bool started = false;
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
        const char* terminator = findTerminator(begin, end);
        line.append(begin, terminator);
        if (terminator == end) {
            position_ = end_;
            continue;
        }
        skipLineFeed_ = *terminator == '\r';
        position_ = static_cast<std::size_t>(terminator - buffer_.data()) + 1;
        break;
    }
    if (!started) {
        return false;
    }
    if (!isAscii(line) && !UnicodeUtils::isValidUtf8(line)) {
        line = UnicodeUtils::sanitizeUtf8(line);
    }
    ++linesRead_;
    return true;
}

void Utf8LineReader::close() {
    closed_ = true;
    exhausted_ = false;
    position_ = end_ = 0;
    source_.close();
}

}  // namespace quorvane::build::cli::binarysize
