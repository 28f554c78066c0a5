#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::lines {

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
 * shrinkToFit() may instead hold a small set densely: one block with the words from the first
 * to the last line, without page bookkeeping. The low bit of the pointer tells the forms apart.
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
    bool isEmpty() const {
        // A dense set always holds a line.
        return block_ == 0 || (!isDense() && head()->size == head()->emptyPages && head()->pending == nullptr);
    }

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
        RunJoiner<Consumer> runs{consume};
        if (isDense()) {
            runs.addWords(denseWords(), dense()->wordCount, denseBase());
            runs.finish();
            return;
        }
        settle();
        const Page* pages = pageData();
        const Page* pagesEnd = pages + pageSlots();
        for (const Page* at = pages; at != pagesEnd; ++at) {
            std::int64_t pageFirst = static_cast<std::int64_t>(at->index) << PAGE_SHIFT;
            if (at->span > 1) {
                runs.add(pageFirst, pageFirst + (static_cast<std::int64_t>(at->span) << PAGE_SHIFT) - 1);
            } else {
                runs.addWords(at->words.data(), WORDS_PER_PAGE, pageFirst);
            }
        }
        runs.finish();
    }

    CompactLinesIterator iterator() const;
    const_iterator begin() const;
    const_iterator end() const;

    /** The lines in ascending order, joined by "," ("" for the empty set). */
    std::string toString() const;

    /** Lines a set shows where it stands inside another value's text, such as an error message. */
    static constexpr int SHOWN_LINES = 100000;
    /**
     * The text of toString for at most SHOWN_LINES lines; a larger set ends in ",... (N lines)".
     * A report may name a range of two billion lines, and the message about a fault in its
     * record would otherwise list every one of them.
     */
    std::string toShownString() const;

    /** Asks the processor to fetch the set's storage, ahead of a walk over many sets. */
    void prefetch() const {
        if (block_ != 0) {
            const char* storage = reinterpret_cast<const char*>(block_ & ~DENSE_TAG);
            __builtin_prefetch(storage);
            __builtin_prefetch(storage + 64);
        }
    }

    /**
     * Holds the set as one array of the words from its first to its last line when that takes
     * fewer bytes than the pages; meant for sets that are kept but rarely changed. Changes may
     * turn the set back into pages; walks, copies and differences keep the array.
     */
    void shrinkToFit();

    /** The number of entries that hold lines, a run of full pages counting once (memory follows it). */
    std::size_t pageCount() const;
    /** The bytes of the set's heap block (the waiting entries of the paged form not counted). */
    std::size_t storageBytes() const;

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

    /** The dense form: the words firstWord to firstWord + wordCount - 1 of the line space follow it. */
    struct DenseHeader {
        std::uint32_t firstWord;
        std::uint32_t wordCount;
    };
    static_assert(sizeof(DenseHeader) % alignof(Word) == 0, "the words follow the header unpadded");
    static constexpr std::uintptr_t DENSE_TAG = 1;

    /** Hands the maximal runs of lines, met in ascending order, to consume; consecutive runs are joined. */
    template <class Consumer>
    struct RunJoiner {
        Consumer& consume;
        std::int64_t first = -1;
        std::int64_t last = -2;

        void add(std::int64_t from, std::int64_t to) {
            if (from == last + 1) {
                last = to;
                return;
            }
            if (first >= 0) {
                consume(static_cast<int>(first), static_cast<int>(last));
            }
            first = from;
            last = to;
        }
        /** The runs of `count` words whose first bit is line `base`. */
        void addWords(const Word* words, std::size_t count, std::int64_t base) {
            for (std::size_t w = 0; w < count; ++w, base += WORD_BITS) {
                Word word = words[w];
                while (word != 0) {
                    int bit = std::countr_zero(word);
                    int ones = std::countr_one(word >> bit);
                    add(base + bit, base + bit + ones - 1);
                    word = bit + ones >= WORD_BITS ? 0 : word & ~(((Word{1} << ones) - 1) << bit);
                }
            }
        }
        void finish() {
            if (first >= 0) {
                consume(static_cast<int>(first), static_cast<int>(last));
            }
        }
    };

    static void checkLine(int line);
    static std::uint32_t pageIndexOf(std::int64_t line) { return static_cast<std::uint32_t>(line >> PAGE_SHIFT); }

    bool isDense() const { return (block_ & DENSE_TAG) != 0; }
    /** The header of the paged form (null for the empty set); only valid when not dense. */
    Header* head() const { return reinterpret_cast<Header*>(block_); }
    void setHead(Header* header) const { block_ = reinterpret_cast<std::uintptr_t>(header); }
    DenseHeader* dense() const { return reinterpret_cast<DenseHeader*>(block_ & ~DENSE_TAG); }
    Word* denseWords() const { return reinterpret_cast<Word*>(dense() + 1); }
    /** The line of the first bit of the dense words. */
    std::int64_t denseBase() const { return static_cast<std::int64_t>(dense()->firstWord) * WORD_BITS; }
    /** Whether `words` dense words take fewer bytes than `pages` entries of the paged form. */
    static bool denseIsSmaller(std::size_t words, std::size_t pages);
    /** A dense block with room for `count` words (not initialised). */
    static DenseHeader* newDense(std::uint32_t firstWord, std::uint32_t count);
    /** Frees the set's storage and takes the dense block. */
    void takeDense(DenseHeader* block) noexcept;
    /** The pages of the dense words that hold lines. */
    std::size_t densePageCount() const;
    /** Turns a dense set back into pages. */
    void unpack();
    /** Calls emit with every page of the dense words that holds lines, ascending. */
    template <class Emit>
    void forEachDensePage(Emit&& emit) const;
    /** The entries of the set in page form, ascending and settled: a view of the array, or pages built from the dense words. */
    struct PageList {
        PageList() = default;
        PageList(PageList&&) = default;  // a moved vector keeps its buffer, so the view stays valid
        PageList(const PageList&) = delete;
        const Page* begin = nullptr;
        const Page* end = nullptr;
        std::vector<Page> built;
    };
    PageList pageList() const;
    /** Union of two dense sets, staying dense; false (nothing changed) when pages would be smaller. */
    bool uniteDense(const CompactLines& other);
    /** Difference of a dense set with other in either form; frees the block when nothing is left. */
    void subtractFromDense(const CompactLines& other);

    Page* pageData() const { return block_ == 0 ? nullptr : reinterpret_cast<Page*>(head() + 1); }
    std::size_t pageSlots() const { return block_ == 0 ? 0 : head()->size; }
    /** One page past the last entry of the array (0 without one). */
    std::uint32_t arrayEnd() const { return pageSlots() == 0 ? 0 : pageData()[head()->size - 1].end(); }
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
    /** Replaces the array (settled) by the difference with the entries of other. */
    void subtractMerged(const PageList& other);

    // The paged form's Header, or the dense form's DenseHeader with DENSE_TAG set; 0 for a set
    // that never held a line (or was emptied by a compaction).
    mutable std::uintptr_t block_ = 0;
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

}  // namespace quorvane::foundation::lines
