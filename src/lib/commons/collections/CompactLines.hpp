#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "lib/commons/error/Exceptions.hpp"

namespace halvenot::lib::commons::collections {

class CompactLinesIterator;

/**
 * A set of non-negative line numbers (0 to 2147483647) held as a bit set.
 *
 * The bits live in pages of 512 lines; only pages that hold lines exist, so memory
 * follows the lines present rather than the largest line. The pages are kept in one
 * ascending array, which makes unions, differences and walks sequential runs over 64-bit
 * words. A page that would have to be inserted in the middle of the array waits in a
 * small side table until the next ordered use merges all waiting pages in one pass.
 *
 * An entry of the array may also stand for a run of consecutive full pages (its first page
 * and their count), so a range over a billion lines costs one entry, not millions of
 * pages. Runs come from ranges over whole pages; a line removed inside one splits it.
 * Ranges below the end of the array wait in the side table as well; there they may overlap
 * pages of the array, and a line is in the set when either holds it.
 *
 * A set is one pointer: the page array and its bookkeeping share one heap block, and an
 * empty set owns nothing. Reports hold three sets for each of many thousand files, most
 * of them empty or of one or two pages, so the per-set footprint decides their memory.
 *
 * The set has reference semantics: it cannot be copied implicitly (use copy()), and
 * equality is identity. Iteration is live: each step searches afresh for the next line
 * above the current one, so lines added ahead of a running walk are visited and lines
 * removed ahead of it are not.
 */
class CompactLines {
public:
    class const_iterator;

    CompactLines() = default;
    CompactLines(std::initializer_list<int> lines);
    /** Adds every element of the range with add(), in the range's order. */
    template <class Range>
    explicit CompactLines(const Range& lines) : CompactLines() {
        // Delegating first makes the set whole, so a failing add frees what was built.
        for (auto line : lines) {
            add(static_cast<int>(line));
        }
    }

    CompactLines(const CompactLines&) = delete;
    CompactLines& operator=(const CompactLines&) = delete;
    CompactLines(CompactLines&& other) noexcept;
    CompactLines& operator=(CompactLines&& other) noexcept;
    ~CompactLines();

    /** A new set with the same lines. */
    CompactLines copy() const;

    void add(int line);
    void remove(int line);
    bool contains(int line) const;
    /** Adds the lines start to end, both included; nothing when end is start - 1. */
    void addRange(int start, int end);

    int size() const;
    bool isEmpty() const { return block_ == nullptr || (block_->size == block_->emptyPages && block_->pending == nullptr); }

    /** Union, in place; other is unchanged. */
    void addAll(const CompactLines& other);
    /** Difference, in place; other is unchanged. */
    void removeAll(const CompactLines& other);

    /** The smallest line at or above from, or -1 when there is none. */
    int nextLine(int from) const;

    /**
     * Calls consume(first, last) for every maximal run of consecutive lines, ascending.
     * The runs are found word by word, so the cost follows the words held, not the lines.
     */
    template <class Consumer>
    void forEachRun(Consumer&& consume) const {
        settle();
        std::int64_t runFirst = -1;
        std::int64_t runLast = -2;
        const Page* pages = pageData();
        const Page* pagesEnd = pages + pageSlots();
        for (const Page* at = pages; at != pagesEnd; ++at) {
            const Page& page = *at;
            std::int64_t pageFirst = static_cast<std::int64_t>(page.index) << PAGE_SHIFT;
            if (page.span > 1) {
                std::int64_t last = pageFirst + (static_cast<std::int64_t>(page.span) << PAGE_SHIFT) - 1;
                if (pageFirst == runLast + 1) {
                    runLast = last;
                } else {
                    if (runFirst >= 0) {
                        consume(static_cast<int>(runFirst), static_cast<int>(runLast));
                    }
                    runFirst = pageFirst;
                    runLast = last;
                }
                continue;
            }
            for (int w = 0; w < WORDS_PER_PAGE; ++w) {
                Word word = page.words[w];
                std::int64_t wordFirst = pageFirst + static_cast<std::int64_t>(w) * WORD_BITS;
                while (word != 0) {
                    int bit = std::countr_zero(word);
                    int ones = std::countr_one(word >> bit);
                    std::int64_t first = wordFirst + bit;
                    if (first == runLast + 1) {
                        runLast = first + ones - 1;
                    } else {
                        if (runFirst >= 0) {
                            consume(static_cast<int>(runFirst), static_cast<int>(runLast));
                        }
                        runFirst = first;
                        runLast = first + ones - 1;
                    }
                    word = bit + ones >= WORD_BITS ? 0 : word & ~(((Word{1} << ones) - 1) << bit);
                }
            }
        }
        if (runFirst >= 0) {
            consume(static_cast<int>(runFirst), static_cast<int>(runLast));
        }
    }

    CompactLinesIterator iterator() const;
    const_iterator begin() const;
    const_iterator end() const;

    /** The lines in ascending order, joined by "," ("" for the empty set). */
    std::string toString() const;

    /** Asks the processor to fetch the set's storage, ahead of a walk over many sets. */
    void prefetch() const {
        if (block_ != nullptr) {
            __builtin_prefetch(block_);
            __builtin_prefetch(reinterpret_cast<const char*>(block_) + 64);
        }
    }

    /** The number of entries that hold lines, a run of full pages counting once (memory follows it). */
    std::size_t pageCount() const;

    /** Forward iterator over the lines; each step searches the live set (see class comment). */
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = int;

        const_iterator() = default;
        int operator*() const { return line_; }
        const_iterator& operator++() {
            line_ = line_ == MAX_LINE ? -1 : set_->nextLine(line_ + 1);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& other) const { return line_ == other.line_; }

    private:
        friend class CompactLines;
        const_iterator(const CompactLines* set, int line) : set_(set), line_(line) {}
        const CompactLines* set_ = nullptr;
        int line_ = -1;
    };

    static constexpr int MAX_LINE = 2147483647;

private:
    using Word = std::uint64_t;
    static constexpr int WORD_BITS = 64;
    static constexpr int WORDS_PER_PAGE = 8;
    static constexpr int PAGE_SHIFT = 9;  // 512 lines per page
    static constexpr int LINES_PER_PAGE = 1 << PAGE_SHIFT;
    using Words = std::array<Word, WORDS_PER_PAGE>;

    /** One page of the array, or a run of `span` full pages starting at `index` (all words full). */
    struct Page {
        std::uint32_t index;
        std::uint32_t span;  // 1 for an ordinary page; uses what would be padding
        Words words;
        std::uint32_t end() const { return index + span; }
    };
    /** Waiting entries by first page; they never overlap one another. */
    struct PendingPages {
        std::map<std::uint32_t, Page> entries;
        bool mayHoldRuns = false;  // then entries may overlap pages of the array
    };
    /** The start of the heap block; the page array follows it. */
    struct Header {
        std::uint32_t size;        // entries in the array, empty ones included
        std::uint32_t capacity;    // room in the array
        std::uint32_t emptyPages;  // pages of the array without lines
        std::uint32_t cursor;      // position of the entry used last: runs of nearby lines cost O(1)
        // Non-empty entries not in the array, all below the end of its last entry; none when null.
        PendingPages* pending;
    };
    static_assert(sizeof(Header) % alignof(Page) == 0, "the pages follow the header unpadded");
    static_assert(sizeof(Page) == sizeof(std::uint64_t) + sizeof(Words), "the run length costs no memory");

    static void checkLine(int line);
    static bool isZero(const Words& words);
    static std::uint32_t pageIndexOf(std::int64_t line) { return static_cast<std::uint32_t>(line >> PAGE_SHIFT); }

    Page* pageData() const { return block_ == nullptr ? nullptr : reinterpret_cast<Page*>(block_ + 1); }
    std::size_t pageSlots() const { return block_ == nullptr ? 0 : block_->size; }
    /** One page past the last entry of the array (0 without one). */
    std::uint32_t arrayEnd() const { return pageSlots() == 0 ? 0 : pageData()[block_->size - 1].end(); }
    /** Room for at least `pages` entries in the array (a first block when there is none). */
    void reserve(std::size_t pages) const;
    /** Frees the block and the waiting pages: the set is empty afterwards. */
    void release() noexcept;
    /** Appends an entry beyond the last one (full when span > 1, else empty); answers its words. */
    Word* appendPage(std::uint32_t index, std::uint32_t span = 1);

    /** Position in the array of the first entry that ends above `index` (holding it or after it). */
    std::size_t lowerBound(std::uint32_t index) const;
    /** The position of the array entry that holds page `index`, or the array size. */
    std::size_t entryOf(std::uint32_t index) const;
    /** The waiting entry that holds page `index`, or null. */
    Page* pendingOf(std::uint32_t index) const;
    /** The waiting ordinary page for page `index`, splitting a waiting run that holds it; null when none holds it. */
    Page* pendingPageFor(std::uint32_t index);
    /** The words of the page, created empty when missing; the caller only sets bits in them. */
    Word* wordsFor(std::uint32_t index);
    /** Clears the bits of `mask` in page `index` of the array and the waiting entries; false (and nothing
     * changed) when a run of the array holds the page. */
    bool clearBits(std::uint32_t index, const Word* mask);
    /** Replaces the run at `position` by the runs around page `index` and that page, full; answers its position. */
    std::size_t splitRun(std::size_t position, std::uint32_t index);
    /** Drops the array's empty pages once they are many. */
    void compactIfSparse();
    /** Merges the waiting pages into the array and drops empty pages; ordered walks need it. */
    void settle() const;
    void setRange(std::int64_t from, std::int64_t to);
    /** Sets the lines of at most a few pages, page by page. */
    void setPageRange(std::int64_t from, std::int64_t to);
    /** Adds the full pages start to end - 1 (at least two). */
    void addRun(std::uint32_t start, std::uint32_t end);
    /** Adds the full pages start to end - 1 to the waiting entries, joined with the waiting entries they meet. */
    void waitRun(std::uint32_t start, std::uint32_t end);
    /** Replaces the array by the difference with other's array (both settled). */
    void subtractMerged(const CompactLines& other);

    // Null for a set that never held a line (or was emptied by a compaction).
    mutable Header* block_ = nullptr;
};

/** The explicit iterator: hasNext/next over the live set; remove is not supported. */
class CompactLinesIterator {
public:
    explicit CompactLinesIterator(const CompactLines& set) : set_(&set) {}

    bool hasNext() const;
    int next();
    [[noreturn]] void remove();

private:
    const CompactLines* set_;
    int currentIndex_ = -1;
};

}  // namespace halvenot::lib::commons::collections
