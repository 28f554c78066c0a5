#include "foundation/io/InputStream.hpp"

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::io {

int InputStream::readByte() {
    char byte = 0;
    if (read(std::span<char>(&byte, 1)) == 0) {
        return -1;
    }
    return static_cast<unsigned char>(byte);
}

void InputStream::mark(std::size_t /*readLimit*/) {}

void InputStream::reset() {
    throw quorvane::foundation::errors::IOException("mark/reset not supported");
}

}  // namespace quorvane::foundation::io
