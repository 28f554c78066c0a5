#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvane::build::cli::binarysize {

/**
 * Keeps many small texts in large blocks, so that holding millions of names costs
 * their bytes and not an allocation each. Stored texts never move and live as long as
 * the arena.
 */
class StringArena {
public:
    static constexpr std::size_t BLOCK_SIZE = 1 << 20;

    std::string_view store(std::string_view text);

    /** Bytes reserved for texts. */
    std::size_t reservedBytes() const { return reserved_; }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t available_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace quorvane::build::cli::binarysize
