#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvane::binarysize {

/**
 * Keeps many small texts in large blocks, so that holding millions of names costs
 * their bytes and not an allocation each. Stored texts never move and live as long as
 * the arena. A text is referred to by a StoredText: one pointer, its length kept in
 * front of the bytes.
 */
class StringArena {
public:
    static constexpr std::size_t BLOCK_SIZE = 1 << 20;

    /** A text kept in an arena, or none (null). */
    class StoredText {
    public:
        StoredText() = default;
        explicit operator bool() const { return bytes_ != nullptr; }
        /** The text; empty for none. */
        std::string_view view() const;
        bool operator==(const StoredText& other) const { return bytes_ == other.bytes_; }

    private:
        friend class StringArena;
        explicit StoredText(const unsigned char* bytes) : bytes_(bytes) {}
        const unsigned char* bytes_ = nullptr;  // the length in 7-bit groups, then the text
    };

    StoredText store(std::string_view text);

private:
    unsigned char* allocate(std::size_t size);

    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    unsigned char* free_ = nullptr;
    std::size_t available_ = 0;
};

}  // namespace quorvane::binarysize
