#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvane::foundation::text {

/**
 * The UTF-16 code unit order of valid UTF-8 texts, read from their bytes without decoding.
 * UTF-8 bytes order as code points do, except that the lead bytes of U+E000 to U+FFFF (EE,
 * EF) must rank above those of the supplementary planes (F0 to F4), which UTF-16 writes as
 * surrogates below U+E000. Two texts that agree up to some byte are ordered by the ranks of
 * their first differing bytes (in valid UTF-8 those are both lead bytes or both continuation
 * bytes of the same place), so lifting EE and EF above F4 there settles it.
 */
class Utf16Order {
public:
    Utf16Order() = delete;

    /** Bytes packed into one key by keyAt. */
    static constexpr std::size_t KEY_BYTES = 7;

    /** The byte's rank in UTF-16 order: the byte itself, EE and EF lifted to F5 and F6. */
    static constexpr unsigned rankOf(unsigned char byte) { return byte == 0xEE || byte == 0xEF ? byte + 7U : byte; }

    /** Whether `left` sorts before `right`; both agree on their first `from` bytes. */
    static bool precedes(std::string_view left, std::string_view right, std::size_t from = 0) {
        std::size_t common = std::min(left.size(), right.size());
        const auto* a = reinterpret_cast<const unsigned char*>(left.data());
        const auto* b = reinterpret_cast<const unsigned char*>(right.data());
        std::size_t i = from;
        // Long shared prefixes (paths) are passed a word at a time.
        while (i + 8 <= common) {
            std::uint64_t x;
            std::uint64_t y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) {
                break;
            }
            i += 8;
        }
        for (; i < common; ++i) {
            if (a[i] != b[i]) {
                return rankOf(a[i]) < rankOf(b[i]);
            }
        }
        return left.size() < right.size();
    }

    /** Negative, zero or positive as `left` sorts before, with or after `right`. */
    static int compare(std::string_view left, std::string_view right) {
        if (precedes(left, right)) {
            return -1;
        }
        return precedes(right, left) ? 1 : 0;
    }

    /**
     * KEY_BYTES bytes of the text from `depth` on, packed so that integer order is their
     * rank order (nine bits a byte hold every rank, EE and EF lifted included). Past the
     * end counts as rank 0, like a zero byte: where one of the texts with equal keys ends
     * within them, only a comparison tells their order.
     */
    static std::uint64_t keyAt(std::string_view text, std::size_t depth) {
        std::uint64_t key = 0;
        for (std::size_t k = 0; k < KEY_BYTES; ++k) {
            std::size_t at = depth + k;
            unsigned rank = at < text.size() ? rankOf(static_cast<unsigned char>(text[at])) : 0U;
            key = (key << 9) | rank;
        }
        return key;
    }

    /** Strict-weak-order functor for sorting texts in UTF-16 code unit order. */
    struct Less {
        bool operator()(std::string_view left, std::string_view right) const { return precedes(left, right); }
    };
};

}  // namespace quorvane::foundation::text
