#include "binarysize/StringArena.hpp"

#include <algorithm>
#include <cstring>

namespace quorvane::binarysize {

std::string_view StringArena::StoredText::view() const {
    if (bytes_ == nullptr) {
        return {};
    }
    std::size_t length = 0;
    int shift = 0;
    const unsigned char* byte = bytes_;
    while (true) {
        length |= static_cast<std::size_t>(*byte & 0x7F) << shift;
        if ((*byte++ & 0x80) == 0) {
            break;
        }
        shift += 7;
    }
    return {reinterpret_cast<const char*>(byte), length};
}

unsigned char* StringArena::allocate(std::size_t size) {
    if (size > available_) {
        // A text larger than a block gets a block of its own; the current block stays in use.
        std::size_t blockSize = std::max(BLOCK_SIZE, size);
        blocks_.push_back(std::make_unique<unsigned char[]>(blockSize));
        if (blockSize > BLOCK_SIZE) {
            return blocks_.back().get();
        }
        free_ = blocks_.back().get();
        available_ = blockSize;
    }
    unsigned char* target = free_;
    free_ += size;
    available_ -= size;
    return target;
}

StringArena::StoredText StringArena::store(std::string_view text) {
    unsigned char length[10];
    std::size_t lengthBytes = 0;
    std::size_t rest = text.size();
    do {
        length[lengthBytes] = static_cast<unsigned char>(rest & 0x7F);
        rest >>= 7;
        if (rest != 0) {
            length[lengthBytes] |= 0x80;
        }
        ++lengthBytes;
    } while (rest != 0);
    unsigned char* target = allocate(lengthBytes + text.size());
    std::memcpy(target, length, lengthBytes);
    if (!text.empty()) {
        std::memcpy(target + lengthBytes, text.data(), text.size());
    }
    return StoredText(target);
}

}  // namespace quorvane::binarysize
