/*
 * Pulls chunks from the stream through the decoder, which holds back sequences split between two
 * chunks.
 */
#include "lib/commons/io/InputStreamReader.hpp"

#include <array>

namespace halvenot::lib::commons::io {

bool InputStreamReader::read(std::string& out) {
    if (ended_) {
        return false;
    }
    std::array<char, CHUNK_SIZE> chunk{};
    std::size_t count = in_->read(chunk);
    if (count == 0) {
        ended_ = true;
        // Flushes a sequence that was cut off, so `out` can grow even though the answer is false.
        decoder_.finish(out);
        return false;
    }
    decoder_.decode(std::string_view(chunk.data(), count), out);
    return true;
}

std::string InputStreamReader::readAll() {
    std::string text;
    while (read(text)) {
    }
    return text;
}

}  // namespace halvenot::lib::commons::io
