#include "build/cli/binarysize/StringArena.hpp"

#include <algorithm>
#include <cstring>

namespace quorvane::build::cli::binarysize {

std::string_view StringArena::store(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (text.size() > available_) {
        // Texts larger than a block get a block of their own; the current block stays in use.
        std::size_t size = std::max(BLOCK_SIZE, text.size());
        blocks_.push_back(std::make_unique<char[]>(size));
        reserved_ += size;
        if (size > BLOCK_SIZE) {
            std::memcpy(blocks_.back().get(), text.data(), text.size());
            return {blocks_.back().get(), text.size()};
        }
        free_ = blocks_.back().get();
        available_ = size;
    }
    char* target = free_;
    std::memcpy(target, text.data(), text.size());
    free_ += text.size();
    available_ -= text.size();
    return {target, text.size()};
}

}  // namespace quorvane::build::cli::binarysize
