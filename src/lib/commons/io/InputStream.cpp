/*
 * Builds single-byte reading on the virtual block read and supplies the defaults for streams
 * without marking.
 */
#include "lib/commons/io/InputStream.hpp"

#include "lib/commons/error/Exceptions.hpp"

namespace halvenot::lib::commons::io {

int InputStream::readByte() {
    char byte = 0;
    if (read(std::span<char>(&byte, 1)) == 0) {
        return -1;
    }
    // Without the cast, byte 0xFF could come out as -1, the end mark.
    return static_cast<unsigned char>(byte);
}

void InputStream::mark(std::size_t /*readLimit*/) {}

void InputStream::reset() {
    throw error::IOException("mark/reset not supported");
}

}  // namespace halvenot::lib::commons::io
