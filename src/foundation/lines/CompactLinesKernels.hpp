#pragma once

// The kernels of CompactLines: loops over 64-bit words and over ascending lists of page entries,
// shared by its paged and dense forms. They are inline so that the hot loops of either form pay
// no call for them. Only the CompactLines sources include this header.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace quorvane::foundation::lines::detail {

using Words = std::array<std::uint64_t, 8>;

inline constexpr Words FULL_WORDS = [] {
    Words words{};
    words.fill(~std::uint64_t{0});
    return words;
}();

inline bool zero(const Words& words) {
    return std::all_of(words.begin(), words.end(), [](std::uint64_t word) { return word == 0; });
}

inline std::int64_t countBits(const std::uint64_t* words, std::size_t count) {
    std::int64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bits += std::popcount(words[i]);
    }
    return bits;
}

/** The smallest line at or above `from` in `count` words whose first bit is line `base`, or -1. */
inline std::int64_t nextInWords(const std::uint64_t* words, std::size_t count, std::int64_t base, std::int64_t from) {
    auto offset = static_cast<std::uint64_t>(std::max<std::int64_t>(from - base, 0));
    for (std::uint64_t w = offset / 64; w < count; ++w) {
        std::uint64_t bits = words[w];
        if (w == offset / 64) {
            bits &= ~std::uint64_t{0} << (offset % 64);
        }
        if (bits != 0) {
            return base + static_cast<std::int64_t>(w * 64) + std::countr_zero(bits);
        }
    }
    return -1;
}

/**
 * Where two word arrays meet, given the line-space word index of their first words:
 * the offsets into each and the number of common words (0 when they do not meet).
 */
struct Overlap {
    std::uint64_t inTarget = 0;
    std::uint64_t inSource = 0;
    std::uint64_t length = 0;
};

inline Overlap overlapOf(std::uint64_t targetFirst, std::uint64_t targetCount, std::uint64_t sourceFirst,
                         std::uint64_t sourceCount) {
    std::uint64_t from = std::max(targetFirst, sourceFirst);
    std::uint64_t to = std::min(targetFirst + targetCount, sourceFirst + sourceCount);
    return from < to ? Overlap{from - targetFirst, from - sourceFirst, to - from} : Overlap{};
}

/** Sets in the target words the bits of the source words where they meet. */
inline void orWords(std::uint64_t* target, std::uint64_t targetFirst, std::uint64_t targetCount,
                    const std::uint64_t* source, std::uint64_t sourceFirst, std::uint64_t sourceCount) {
    Overlap at = overlapOf(targetFirst, targetCount, sourceFirst, sourceCount);
    for (std::uint64_t i = 0; i < at.length; ++i) {
        target[at.inTarget + i] |= source[at.inSource + i];
    }
}

/** Clears in the target words the bits of the source words where they meet; a null source has every bit set. */
inline void clearWords(std::uint64_t* target, std::uint64_t targetFirst, std::uint64_t targetCount,
                       const std::uint64_t* source, std::uint64_t sourceFirst, std::uint64_t sourceCount) {
    Overlap at = overlapOf(targetFirst, targetCount, sourceFirst, sourceCount);
    for (std::uint64_t i = 0; i < at.length; ++i) {
        target[at.inTarget + i] &= source == nullptr ? 0 : ~source[at.inSource + i];
    }
}

/** Sets the bits low to high - 1 of a page's words (0 <= low < high <= 512). */
inline void setBits(std::uint64_t* words, int low, int high) {
    int first = low >> 6;
    int last = (high - 1) >> 6;
    std::uint64_t firstMask = ~std::uint64_t{0} << (low & 63);
    std::uint64_t lastMask = ~std::uint64_t{0} >> (63 - ((high - 1) & 63));
    if (first == last) {
        words[first] |= firstMask & lastMask;
        return;
    }
    words[first] |= firstMask;
    for (int word = first + 1; word < last; ++word) {
        words[word] = ~std::uint64_t{0};
    }
    words[last] |= lastMask;
}

/**
 * Writes the union of two ascending entry lists to out and answers the number written.
 * Neither list overlaps itself; entries of one may overlap entries of the other. A run
 * swallows every entry that starts inside it; runs that meet are joined. Empty pages are
 * dropped when `dropEmpty` (lists without them skip the test).
 */
template <bool dropEmpty, class Entry>
std::size_t unite(const Entry* a, const Entry* aEnd, const Entry* b, const Entry* bEnd, Entry* out) {
    Entry* const first = out;
    auto copy = [&out](const Entry& entry) {
        if (!dropEmpty || entry.span > 1 || !zero(entry.words)) {
            *out++ = entry;
        }
    };
    while (a != aEnd && b != bEnd) {
        if (a->span == 1 && b->span == 1) {
            // Two ordinary pages, the common case.
            if (a->index < b->index) {
                copy(*a++);
            } else if (b->index < a->index) {
                copy(*b++);
            } else {
                Entry& combined = *out = *a++;
                for (std::size_t i = 0; i < combined.words.size(); ++i) {
                    combined.words[i] |= b->words[i];
                }
                ++b;
                if (!dropEmpty || !zero(combined.words)) {
                    ++out;
                }
            }
            continue;
        }
        // A run comes first unless a page starts before it; it swallows what starts inside it.
        bool runOfA = a->span > 1 && a->index <= b->index;
        bool runOfB = b->span > 1 && b->index <= a->index;
        if (!runOfA && !runOfB) {
            copy(a->index < b->index ? *a++ : *b++);
            continue;
        }
        const Entry* run = runOfA && (!runOfB || a->index <= b->index) ? a : b;
        std::uint32_t start = run->index;
        std::uint32_t end = run->end();
        for (;;) {
            if (a != aEnd && a->index < end) {
                end = std::max(end, a->end());
                ++a;
            } else if (b != bEnd && b->index < end) {
                end = std::max(end, b->end());
                ++b;
            } else {
                break;
            }
        }
        if (out != first && out[-1].span > 1 && out[-1].end() == start) {
            out[-1].span = end - out[-1].index;
        } else {
            *out++ = Entry{start, end - start, FULL_WORDS};
        }
    }
    // What is left starts beyond everything written.
    for (; a != aEnd; ++a) {
        copy(*a);
    }
    for (; b != bEnd; ++b) {
        copy(*b);
    }
    return static_cast<std::size_t>(out - first);
}

/** Calls emit with the entries of a minus b, ascending; both lists ascending and without overlaps of their own. */
template <class Entry, class Emit>
void subtract(const Entry* a, const Entry* aEnd, const Entry* b, const Entry* bEnd, Emit&& emit) {
    auto emitRun = [&emit](std::uint32_t start, std::uint32_t end) { emit(Entry{start, end - start, FULL_WORDS}); };
    for (; a != aEnd; ++a) {
        if (a->span == 1 && zero(a->words)) {
            continue;
        }
        while (b != bEnd && b->end() <= a->index) {
            ++b;
        }
        if (a->span == 1) {
            Entry page = *a;
            if (b != bEnd && b->index <= page.index) {
                for (std::size_t i = 0; i < page.words.size(); ++i) {
                    page.words[i] &= ~b->words[i];
                }
            }
            if (!zero(page.words)) {
                emit(page);
            }
            continue;
        }
        // A run: the gaps between the entries of b inside it stay full.
        std::uint32_t at = a->index;
        std::uint32_t end = a->end();
        for (; b != bEnd && b->index < end; ++b) {
            if (b->index > at) {
                emitRun(at, b->index);
            }
            if (b->span == 1) {
                Entry page{b->index, 1, {}};
                for (std::size_t i = 0; i < page.words.size(); ++i) {
                    page.words[i] = ~b->words[i];
                }
                if (!zero(page.words)) {
                    emit(page);
                }
            }
            at = std::min(end, b->end());
            if (b->end() > end) {
                break;  // it reaches into the next entries of a
            }
        }
        if (at < end) {
            emitRun(at, end);
        }
    }
}

}  // namespace quorvane::foundation::lines::detail
