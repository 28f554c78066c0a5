#include "foundation/io/InputStreamReader.hpp"

#include <span>

namespace quorvane::foundation::io {

bool InputStreamReader::read(std::string& out) {
    if (ended_) {
        return false;
    }
    if (!chunk_) {
        chunk_ = std::make_unique_for_overwrite<char[]>(CHUNK_SIZE);
    }
    std::size_t count = in_->read(std::span<char>(chunk_.get(), CHUNK_SIZE));
    if (count == 0) {
        ended_ = true;
        decoder_.finish(out);
        return false;
    }
    decoder_.decode(std::string_view(chunk_.get(), count), out);
    return true;
}

std::string InputStreamReader::readAll() {
    std::string text;
    while (read(text)) {
    }
    return text;
}

}  // namespace quorvane::foundation::io
