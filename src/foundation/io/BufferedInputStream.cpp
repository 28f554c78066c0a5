#include "foundation/io/BufferedInputStream.hpp"

#include <algorithm>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::io {

BufferedInputStream::BufferedInputStream(InputStream& in, std::size_t bufferSize)
    : in_(in), buffer_(std::max<std::size_t>(bufferSize, 1)) {}

bool BufferedInputStream::fill() {
    if (marked_ && position_ - markPosition_ >= markLimit_) {
        marked_ = false;  // read past the limit: the mark is given up
    }
    std::size_t keepFrom = marked_ ? markPosition_ : position_;
    // Move the bytes still needed to the front, growing the buffer when a mark needs it.
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(keepFrom),
              buffer_.begin() + static_cast<std::ptrdiff_t>(count_), buffer_.begin());
    count_ -= keepFrom;
    position_ -= keepFrom;
    markPosition_ = marked_ ? 0 : markPosition_;
    if (count_ == buffer_.size()) {
        buffer_.resize(buffer_.size() * 2);
    }
    std::size_t read = in_.read(std::span<char>(buffer_.data() + count_, buffer_.size() - count_));
    count_ += read;
    return read > 0;
}

std::size_t BufferedInputStream::read(std::span<char> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    if (position_ == count_) {
        // A large read without a mark to keep goes to the wrapped stream directly.
        if (!marked_ && buffer.size() >= buffer_.size()) {
            position_ = count_ = 0;
            return in_.read(buffer);
        }
        if (!fill()) {
            return 0;
        }
    }
    std::size_t count = std::min(buffer.size(), count_ - position_);
    std::copy_n(buffer_.data() + position_, count, buffer.data());
    position_ += count;
    return count;
}

void BufferedInputStream::mark(std::size_t readLimit) {
    marked_ = true;
    markPosition_ = position_;
    markLimit_ = readLimit;
}

void BufferedInputStream::reset() {
    if (!marked_) {
        throw quorvane::foundation::errors::IOException("Resetting to invalid mark");
    }
    position_ = markPosition_;
}

}  // namespace quorvane::foundation::io
