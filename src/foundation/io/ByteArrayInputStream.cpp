#include "foundation/io/ByteArrayInputStream.hpp"

#include <algorithm>

namespace quorvane::foundation::io {

std::size_t ByteArrayInputStream::read(std::span<char> buffer) {
    std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
    std::copy_n(bytes_.data() + position_, count, buffer.data());
    position_ += count;
    return count;
}

void ByteArrayInputStream::mark(std::size_t /*readLimit*/) {
    mark_ = position_;
}

void ByteArrayInputStream::reset() {
    position_ = mark_;
}

}  // namespace quorvane::foundation::io
