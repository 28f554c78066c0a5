#include "foundation/lines/CompactLines.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace quorvane::foundation::lines {

using quorvane::foundation::errors::IndexOutOfBoundsException;
using quorvane::foundation::errors::NoSuchElementException;
using quorvane::foundation::errors::UnsupportedOperationException;

namespace {

// Past this many empty pages, and when they are at least half of all, they are dropped.
constexpr std::size_t EMPTY_PAGES_KEPT = 32;
// A run with more entries than this after it is not split in place (that moves them all) but
// moved to the waiting entries.
constexpr std::size_t SPLIT_IN_PLACE_TAIL = 64;

using Words = std::array<std::uint64_t, 8>;

constexpr Words FULL_WORDS = [] {
    Words words{};
    words.fill(~std::uint64_t{0});
    return words;
}();

bool zero(const Words& words) {
    return std::all_of(words.begin(), words.end(), [](std::uint64_t word) { return word == 0; });
}

std::int64_t countBits(const std::uint64_t* words, std::size_t count) {
    std::int64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bits += std::popcount(words[i]);
    }
    return bits;
}

/** The smallest line at or above `from` in `count` words whose first bit is line `base`, or -1. */
std::int64_t nextInWords(const std::uint64_t* words, std::size_t count, std::int64_t base, std::int64_t from) {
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

Overlap overlapOf(std::uint64_t targetFirst, std::uint64_t targetCount, std::uint64_t sourceFirst,
                  std::uint64_t sourceCount) {
    std::uint64_t from = std::max(targetFirst, sourceFirst);
    std::uint64_t to = std::min(targetFirst + targetCount, sourceFirst + sourceCount);
    return from < to ? Overlap{from - targetFirst, from - sourceFirst, to - from} : Overlap{};
}

/** Sets in the target words the bits of the source words where they meet. */
void orWords(std::uint64_t* target, std::uint64_t targetFirst, std::uint64_t targetCount, const std::uint64_t* source,
             std::uint64_t sourceFirst, std::uint64_t sourceCount) {
    Overlap at = overlapOf(targetFirst, targetCount, sourceFirst, sourceCount);
    for (std::uint64_t i = 0; i < at.length; ++i) {
        target[at.inTarget + i] |= source[at.inSource + i];
    }
}

/** Clears in the target words the bits of the source words where they meet; a null source has every bit set. */
void clearWords(std::uint64_t* target, std::uint64_t targetFirst, std::uint64_t targetCount, const std::uint64_t* source,
                std::uint64_t sourceFirst, std::uint64_t sourceCount) {
    Overlap at = overlapOf(targetFirst, targetCount, sourceFirst, sourceCount);
    for (std::uint64_t i = 0; i < at.length; ++i) {
        target[at.inTarget + i] &= source == nullptr ? 0 : ~source[at.inSource + i];
    }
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

}  // namespace

CompactLines::CompactLines(std::initializer_list<int> lines) : CompactLines() {
    // Delegating first makes the set whole, so a failing add frees what was built.
    for (int line : lines) {
        add(line);
    }
}

CompactLines::CompactLines(CompactLines&& other) noexcept : block_(other.block_) {
    other.block_ = 0;
}

CompactLines& CompactLines::operator=(CompactLines&& other) noexcept {
    if (this != &other) {
        release();
        block_ = other.block_;
        other.block_ = 0;
        if (block_ != 0 && !isDense()) {
            head()->cursor = 0;
        }
    }
    return *this;
}

CompactLines::~CompactLines() {
    release();
}

void CompactLines::release() noexcept {
    if (block_ == 0) {
        return;
    }
    if (isDense()) {
        ::operator delete(dense());
    } else {
        delete head()->pending;
        ::operator delete(head());
    }
    block_ = 0;
}

void CompactLines::reserve(std::size_t pages) const {
    if (block_ != 0 && head()->capacity >= pages) {
        return;
    }
    auto* grown = static_cast<Header*>(::operator new(sizeof(Header) + pages * sizeof(Page)));
    if (block_ != 0) {
        *grown = *head();
        std::memcpy(static_cast<void*>(grown + 1), static_cast<const void*>(head() + 1), head()->size * sizeof(Page));
        ::operator delete(head());
    } else {
        *grown = Header{0, 0, 0, 0, nullptr};
    }
    grown->capacity = static_cast<std::uint32_t>(pages);
    setHead(grown);
}

CompactLines::Word* CompactLines::appendPage(std::uint32_t index, std::uint32_t span) {
    std::size_t size = pageSlots();
    if (block_ == 0 || size == head()->capacity) {
        reserve(std::max<std::size_t>(2 * size, 1));
    }
    Page& page = pageData()[size];
    page.index = index;
    page.span = span;
    page.words = span > 1 ? FULL_WORDS : Words{};
    head()->size = static_cast<std::uint32_t>(size + 1);
    head()->cursor = static_cast<std::uint32_t>(size);
    return page.words.data();
}

std::size_t CompactLines::pageCount() const {
    if (block_ == 0) {
        return 0;
    }
    if (isDense()) {
        return densePageCount();
    }
    return head()->size - head()->emptyPages + (head()->pending == nullptr ? 0 : head()->pending->entries.size());
}

std::size_t CompactLines::storageBytes() const {
    if (block_ == 0) {
        return 0;
    }
    return isDense() ? sizeof(DenseHeader) + dense()->wordCount * sizeof(Word)
                     : sizeof(Header) + head()->capacity * sizeof(Page);
}

CompactLines CompactLines::copy() const {
    CompactLines result;
    if (isDense()) {
        DenseHeader* block = newDense(dense()->firstWord, dense()->wordCount);
        std::memcpy(block + 1, denseWords(), dense()->wordCount * sizeof(Word));
        result.takeDense(block);
        return result;
    }
    settle();
    if (std::size_t size = pageSlots(); size > 0) {
        result.reserve(size);
        std::memcpy(static_cast<void*>(result.pageData()), static_cast<const void*>(pageData()), size * sizeof(Page));
        result.head()->size = static_cast<std::uint32_t>(size);
    }
    return result;
}

void CompactLines::checkLine(int line) {
    if (line < 0) {
        throw IndexOutOfBoundsException("bitIndex < 0: " + std::to_string(line));
    }
}

bool CompactLines::isZero(const Words& words) {
    return zero(words);
}

std::size_t CompactLines::lowerBound(std::uint32_t index) const {
    std::size_t count = pageSlots();
    if (count == 0) {
        return 0;
    }
    const Page* pages = pageData();
    std::size_t cursor = head()->cursor;
    if (cursor < count) {
        const Page& at = pages[cursor];
        if (at.index <= index) {
            if (at.end() > index) {
                return cursor;
            }
            if (cursor + 1 == count || pages[cursor + 1].end() > index) {
                return cursor + 1;
            }
        } else if (cursor == 0 || pages[cursor - 1].end() <= index) {
            return cursor;
        }
    }
    const Page* found = std::lower_bound(pages, pages + count, index,
                                         [](const Page& page, std::uint32_t wanted) { return page.end() <= wanted; });
    return static_cast<std::size_t>(found - pages);
}

std::size_t CompactLines::entryOf(std::uint32_t index) const {
    std::size_t position = lowerBound(index);
    std::size_t size = pageSlots();
    return position < size && pageData()[position].index <= index ? position : size;
}

CompactLines::Page* CompactLines::pendingOf(std::uint32_t index) const {
    if (block_ == 0 || head()->pending == nullptr) {
        return nullptr;
    }
    auto& entries = head()->pending->entries;
    auto after = entries.upper_bound(index);
    if (after == entries.begin()) {
        return nullptr;
    }
    Page& held = std::prev(after)->second;
    return held.end() > index ? &held : nullptr;
}

CompactLines::Page* CompactLines::pendingPageFor(std::uint32_t index) {
    Page* held = pendingOf(index);
    if (held == nullptr || held->span == 1) {
        return held;
    }
    auto& entries = head()->pending->entries;
    Page run = *held;
    entries.erase(run.index);
    if (index > run.index) {
        entries.emplace(run.index, Page{run.index, index - run.index, FULL_WORDS});
    }
    if (index + 1 < run.end()) {
        entries.emplace(index + 1, Page{index + 1, run.end() - index - 1, FULL_WORDS});
    }
    return &entries.emplace(index, Page{index, 1, FULL_WORDS}).first->second;
}

CompactLines::Word* CompactLines::wordsFor(std::uint32_t index) {
    // The caller sets at least one bit in the answered page.
    std::size_t position = lowerBound(index);
    std::size_t size = pageSlots();
    if (position == size) {
        // Beyond the last entry: waiting entries all lie below its end, so appending keeps the order.
        return appendPage(index);
    }
    Page& page = pageData()[position];
    if (page.index <= index) {
        head()->cursor = static_cast<std::uint32_t>(position);
        if (head()->emptyPages > 0 && isZero(page.words)) {
            --head()->emptyPages;
        }
        return page.words.data();
    }
    if (head()->pending == nullptr) {
        head()->pending = new PendingPages();
    }
    auto& entries = head()->pending->entries;
    auto after = entries.upper_bound(index);
    if (after != entries.begin()) {
        if (Page& held = std::prev(after)->second; held.end() > index) {
            return held.words.data();
        }
    }
    return entries.emplace_hint(after, index, Page{index, 1, Words{}})->second.words.data();
}

std::size_t CompactLines::splitRun(std::size_t position, std::uint32_t index) {
    Page run = pageData()[position];
    std::uint32_t before = index - run.index;
    std::uint32_t after = run.end() - index - 1;
    std::size_t extra = (before > 0 ? 1 : 0) + (after > 0 ? 1 : 0);
    std::size_t size = head()->size;
    if (size + extra > head()->capacity) {
        reserve(std::max<std::size_t>(size + extra, 2 * std::size_t{head()->capacity}));
    }
    Page* pages = pageData();
    std::memmove(static_cast<void*>(pages + position + 1 + extra), static_cast<const void*>(pages + position + 1),
                 (size - position - 1) * sizeof(Page));
    Page* out = pages + position;
    if (before > 0) {
        *out++ = Page{run.index, before, FULL_WORDS};
    }
    std::size_t at = static_cast<std::size_t>(out - pages);
    *out++ = Page{index, 1, FULL_WORDS};
    if (after > 0) {
        *out = Page{index + 1, after, FULL_WORDS};
    }
    head()->size = static_cast<std::uint32_t>(size + extra);
    head()->cursor = static_cast<std::uint32_t>(at);
    return at;
}

bool CompactLines::clearBits(std::uint32_t index, const Word* mask) {
    std::size_t position = entryOf(index);
    if (position < pageSlots()) {
        if (pageData()[position].span > 1) {
            return false;
        }
        Word* words = pageData()[position].words.data();
        head()->cursor = static_cast<std::uint32_t>(position);
        bool hadLines = false;
        bool hasLines = false;
        for (int i = 0; i < WORDS_PER_PAGE; ++i) {
            hadLines = hadLines || words[i] != 0;
            words[i] &= ~mask[i];
            hasLines = hasLines || words[i] != 0;
        }
        if (hadLines && !hasLines) {
            ++head()->emptyPages;
        }
    }
    if (head()->pending != nullptr) {
        if (Page* page = pendingPageFor(index)) {
            for (int i = 0; i < WORDS_PER_PAGE; ++i) {
                page->words[i] &= ~mask[i];
            }
            if (isZero(page->words)) {
                head()->pending->entries.erase(index);
                if (head()->pending->entries.empty()) {
                    delete head()->pending;
                    head()->pending = nullptr;
                }
            }
        }
    }
    return true;
}

void CompactLines::compactIfSparse() {
    if (block_ != 0 && head()->emptyPages > EMPTY_PAGES_KEPT && head()->emptyPages * 2 >= head()->size) {
        settle();
    }
}

void CompactLines::settle() const {
    if (block_ == 0 || isDense() || (head()->pending == nullptr && head()->emptyPages == 0)) {
        return;
    }
    std::vector<Page> waiting;
    if (PendingPages* pending = head()->pending) {
        waiting.reserve(pending->entries.size());
        for (const auto& entry : pending->entries) {
            waiting.push_back(entry.second);
        }
    }
    std::size_t kept = head()->size - head()->emptyPages + waiting.size();
    if (kept == 0) {
        const_cast<CompactLines*>(this)->release();
        return;
    }
    auto* merged = static_cast<Header*>(::operator new(sizeof(Header) + kept * sizeof(Page)));
    const Page* pages = pageData();
    std::size_t count = unite<true>(pages, pages + head()->size, waiting.data(), waiting.data() + waiting.size(),
                              reinterpret_cast<Page*>(merged + 1));
    *merged = Header{static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(kept), 0, 0, nullptr};
    const_cast<CompactLines*>(this)->release();
    setHead(merged);
}

void CompactLines::add(int line) {
    checkLine(line);
    if (isDense()) {
        unpack();
    }
    Word* words = wordsFor(pageIndexOf(line));
    int offset = line & (LINES_PER_PAGE - 1);
    words[offset / WORD_BITS] |= Word{1} << (offset % WORD_BITS);
}

void CompactLines::remove(int line) {
    checkLine(line);
    if (block_ == 0) {
        return;
    }
    if (isDense()) {
        unpack();
    }
    std::uint32_t index = pageIndexOf(line);
    int offset = line & (LINES_PER_PAGE - 1);
    Word bit = Word{1} << (offset % WORD_BITS);
    std::size_t word = static_cast<std::size_t>(offset / WORD_BITS);
    bool emptied = false;
    if (std::size_t position = entryOf(index); position < pageSlots() && (pageData()[position].words[word] & bit) != 0) {
        Page& entry = pageData()[position];
        if (entry.span > 1 && head()->size - position - 1 > SPLIT_IN_PLACE_TAIL) {
            // The run waits instead, where it splits in the side table below; its place stays as an empty page.
            std::uint32_t start = entry.index;
            std::uint32_t end = entry.end();
            entry.span = 1;
            entry.words = Words{};
            ++head()->emptyPages;
            emptied = true;
            waitRun(start, end);
        } else {
            if (entry.span > 1) {
                position = splitRun(position, index);
            }
            Words& words = pageData()[position].words;
            head()->cursor = static_cast<std::uint32_t>(position);
            words[word] &= ~bit;
            if (isZero(words)) {
                ++head()->emptyPages;
                emptied = true;
            }
        }
    }
    if (head()->pending != nullptr) {
        if (Page* held = pendingOf(index); held != nullptr && (held->words[word] & bit) != 0) {
            Page* page = pendingPageFor(index);
            page->words[word] &= ~bit;
            if (isZero(page->words)) {
                head()->pending->entries.erase(index);
                if (head()->pending->entries.empty()) {
                    delete head()->pending;
                    head()->pending = nullptr;
                }
            }
        }
    }
    if (emptied) {
        compactIfSparse();
    }
}

bool CompactLines::contains(int line) const {
    checkLine(line);
    if (block_ == 0) {
        return false;
    }
    if (isDense()) {
        std::int64_t word = (line >> 6) - std::int64_t{dense()->firstWord};
        return word >= 0 && word < dense()->wordCount && ((denseWords()[word] >> (line & (WORD_BITS - 1))) & 1U) != 0;
    }
    std::uint32_t index = pageIndexOf(line);
    int offset = line & (LINES_PER_PAGE - 1);
    std::size_t word = static_cast<std::size_t>(offset / WORD_BITS);
    int bit = offset % WORD_BITS;
    if (std::size_t position = entryOf(index); position < pageSlots()) {
        head()->cursor = static_cast<std::uint32_t>(position);
        if (((pageData()[position].words[word] >> bit) & 1U) != 0) {
            return true;
        }
    }
    const Page* held = pendingOf(index);
    return held != nullptr && ((held->words[word] >> bit) & 1U) != 0;
}

void CompactLines::addRange(int start, int end) {
    // The end is exclusive internally; kept 64-bit so that a range ending at the
    // largest line does not wrap around.
    std::int64_t to = static_cast<std::int64_t>(end) + 1;
    if (start < 0) {
        throw IndexOutOfBoundsException("fromIndex < 0: " + std::to_string(start));
    }
    if (to < 0) {
        throw IndexOutOfBoundsException("toIndex < 0: " + std::to_string(to));
    }
    if (start > to) {
        throw IndexOutOfBoundsException("fromIndex: " + std::to_string(start) + " > toIndex: " + std::to_string(to));
    }
    setRange(start, to);
}

namespace {

/** Sets the bits low to high - 1 of a page's words (0 <= low < high <= 512). */
void setBits(std::uint64_t* words, int low, int high) {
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

}  // namespace

void CompactLines::setRange(std::int64_t from, std::int64_t to) {
    if (from >= to) {
        return;
    }
    if (isDense()) {
        unpack();
    }
    std::uint32_t last = pageIndexOf(to - 1);
    std::size_t size = pageSlots();
    if (size > 0 && pageData()[size - 1].index == last && pageIndexOf(from) == last && head()->emptyPages == 0) {
        // Ascending runs of lines mostly land in the last page.
        auto pageStart = static_cast<std::int64_t>(last) << PAGE_SHIFT;
        setBits(pageData()[size - 1].words.data(), static_cast<int>(from - pageStart), static_cast<int>(to - pageStart));
        head()->cursor = static_cast<std::uint32_t>(size - 1);
        return;
    }
    std::uint32_t first = pageIndexOf(from);
    std::uint32_t fullFirst = (from & (LINES_PER_PAGE - 1)) == 0 ? first : first + 1;
    std::uint32_t fullEnd = (to & (LINES_PER_PAGE - 1)) == 0 ? last + 1 : last;
    if (fullEnd > fullFirst + 1) {
        // Two or more whole pages: one run, with the partial pages at either side page by page.
        std::int64_t runFrom = static_cast<std::int64_t>(fullFirst) << PAGE_SHIFT;
        std::int64_t runTo = static_cast<std::int64_t>(fullEnd) << PAGE_SHIFT;
        if (from < runFrom) {
            setPageRange(from, runFrom);
        }
        addRun(fullFirst, fullEnd);
        if (runTo < to) {
            setPageRange(runTo, to);
        }
        return;
    }
    setPageRange(from, to);
}

void CompactLines::setPageRange(std::int64_t from, std::int64_t to) {
    std::uint32_t last = pageIndexOf(to - 1);
    std::size_t size = pageSlots();
    std::uint32_t held = arrayEnd();
    if (size == 0 || held <= last) {
        // Room for the appended pages at once, growing geometrically as single appends would.
        std::uint32_t firstNew = size == 0 ? pageIndexOf(from) : std::max(held, pageIndexOf(from));
        std::size_t needed = size + (last - firstNew + 1);
        std::size_t capacity = block_ == 0 ? 0 : head()->capacity;
        if (needed > capacity) {
            reserve(std::max(needed, 2 * capacity));
        }
    }
    while (from < to) {
        std::uint32_t index = pageIndexOf(from);
        std::int64_t pageStart = static_cast<std::int64_t>(index) << PAGE_SHIFT;
        std::int64_t stop = std::min<std::int64_t>(pageStart + LINES_PER_PAGE, to) - pageStart;
        setBits(wordsFor(index), static_cast<int>(from - pageStart), static_cast<int>(stop));
        from = pageStart + LINES_PER_PAGE;
    }
}

void CompactLines::addRun(std::uint32_t start, std::uint32_t end) {
    std::uint32_t held = arrayEnd();
    if (end > held) {
        std::uint32_t from = std::max(start, held);
        Page* lastEntry = pageSlots() == 0 ? nullptr : pageData() + head()->size - 1;
        if (lastEntry != nullptr && lastEntry->span > 1 && lastEntry->end() == from) {
            lastEntry->span = end - lastEntry->index;
        } else {
            std::memcpy(appendPage(from, end - from), FULL_WORDS.data(), sizeof(Words));
        }
        if (start >= held) {
            return;
        }
        end = held;
    }
    // What lies below the end of the array: nothing to do inside one run of it, else a waiting run.
    if (std::size_t position = entryOf(start);
        position < pageSlots() && pageData()[position].span > 1 && pageData()[position].end() >= end) {
        return;
    }
    if (end - start == 1) {
        std::memcpy(wordsFor(start), FULL_WORDS.data(), sizeof(Words));
        return;
    }
    waitRun(start, end);
}

void CompactLines::waitRun(std::uint32_t start, std::uint32_t end) {
    if (head()->pending == nullptr) {
        head()->pending = new PendingPages();
    }
    auto& entries = head()->pending->entries;
    auto at = entries.lower_bound(start);
    if (at != entries.begin()) {
        if (auto before = std::prev(at); before->second.end() > start) {
            start = before->first;
            end = std::max(end, before->second.end());
            at = before;
        }
    }
    while (at != entries.end() && at->first < end) {
        end = std::max(end, at->second.end());
        at = entries.erase(at);
    }
    entries.emplace_hint(at, start, Page{start, end - start, FULL_WORDS});
    head()->pending->mayHoldRuns = true;
}

int CompactLines::size() const {
    if (isDense()) {
        return static_cast<int>(countBits(denseWords(), dense()->wordCount));
    }
    if (block_ != 0 && head()->pending != nullptr && head()->pending->mayHoldRuns) {
        settle();  // waiting runs may overlap the array
    }
    std::int64_t count = 0;
    const Page* pages = pageData();
    auto countOf = [](const Page& page) { return countBits(page.words.data(), WORDS_PER_PAGE) * page.span; };
    for (std::size_t i = 0, n = pageSlots(); i < n; ++i) {
        count += countOf(pages[i]);
    }
    if (block_ != 0 && head()->pending != nullptr) {
        for (const auto& entry : head()->pending->entries) {
            count += countOf(entry.second);
        }
    }
    return static_cast<int>(count);
}

void CompactLines::addAll(const CompactLines& other) {
    if (&other == this || other.isEmpty()) {
        return;
    }
    if (other.isDense()) {
        if (isEmpty()) {
            *this = other.copy();
            return;
        }
        if (isDense() && uniteDense(other)) {
            return;
        }
    }
    if (isDense()) {
        unpack();
    }
    PageList list = other.pageList();
    const Page* otherPages = list.begin;
    auto theirs = static_cast<std::size_t>(list.end - list.begin);
    if (theirs == 0) {
        return;
    }
    if (isEmpty()) {
        // Into an empty set: a plain copy of the other's pages.
        release();
        reserve(theirs);
        std::memcpy(static_cast<void*>(pageData()), static_cast<const void*>(otherPages), theirs * sizeof(Page));
        head()->size = static_cast<std::uint32_t>(theirs);
        return;
    }
    std::size_t mine = pageSlots();
    if (theirs * 8 < mine) {
        // A small set into a large one: touch only the pages concerned.
        for (std::size_t k = 0; k < theirs; ++k) {
            const Page& page = otherPages[k];
            if (page.span > 1) {
                addRun(page.index, page.end());
                continue;
            }
            Word* words = wordsFor(page.index);
            for (int i = 0; i < WORDS_PER_PAGE; ++i) {
                words[i] |= page.words[i];
            }
        }
        return;
    }
    // Sets of comparable size: one sequential merge of both page arrays.
    settle();
    mine = pageSlots();
    auto* merged = static_cast<Header*>(::operator new(sizeof(Header) + (mine + theirs) * sizeof(Page)));
    const Page* own = pageData();
    std::size_t count = unite<false>(own, own + mine, otherPages, otherPages + theirs, reinterpret_cast<Page*>(merged + 1));
    *merged = Header{static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(mine + theirs), 0, 0, nullptr};
    release();
    setHead(merged);
}

void CompactLines::subtractMerged(const PageList& other) {
    std::vector<Page> kept;
    const Page* own = pageData();
    subtract(own, own + pageSlots(), other.begin, other.end, [&kept](const Page& page) { kept.push_back(page); });
    release();
    if (!kept.empty()) {
        reserve(kept.size());
        std::memcpy(static_cast<void*>(pageData()), static_cast<const void*>(kept.data()), kept.size() * sizeof(Page));
        head()->size = static_cast<std::uint32_t>(kept.size());
    }
}

void CompactLines::removeAll(const CompactLines& other) {
    if (&other == this) {
        release();
        return;
    }
    if (isEmpty() || other.isEmpty()) {
        return;
    }
    if (isDense()) {
        subtractFromDense(other);
        return;
    }
    PageList theirs = other.pageList();
    for (const Page* page = theirs.begin; page != theirs.end; ++page) {
        if (page->span > 1 || !clearBits(page->index, page->words.data())) {
            // Runs on either side: one sequential pass over both arrays (what was cleared so far stays cleared).
            settle();
            if (block_ != 0) {
                subtractMerged(theirs);
            }
            return;
        }
        compactIfSparse();
        if (block_ == 0) {
            return;
        }
    }
}

int CompactLines::nextLine(int from) const {
    if (from < 0) {
        from = 0;
    }
    if (block_ == 0) {
        return -1;
    }
    if (isDense()) {
        return static_cast<int>(nextInWords(denseWords(), dense()->wordCount, denseBase(), from));
    }
    if (head()->pending != nullptr) {
        settle();
        if (block_ == 0) {
            return -1;
        }
    }
    std::uint32_t index = pageIndexOf(from);
    const Page* pages = pageData();
    for (std::size_t position = lowerBound(index), count = head()->size; position < count; ++position) {
        const Page& page = pages[position];
        std::int64_t pageFirst = static_cast<std::int64_t>(page.index) << PAGE_SHIFT;
        std::int64_t line = page.span > 1 ? std::max<std::int64_t>(pageFirst, from)
                                          : nextInWords(page.words.data(), WORDS_PER_PAGE, pageFirst, from);
        if (line >= 0) {
            head()->cursor = static_cast<std::uint32_t>(position);
            return static_cast<int>(line);
        }
    }
    return -1;
}

bool CompactLines::denseIsSmaller(std::size_t words, std::size_t pages) {
    return sizeof(DenseHeader) + words * sizeof(Word) < sizeof(Header) + pages * sizeof(Page);
}

CompactLines::DenseHeader* CompactLines::newDense(std::uint32_t firstWord, std::uint32_t count) {
    auto* block = static_cast<DenseHeader*>(::operator new(sizeof(DenseHeader) + count * sizeof(Word)));
    *block = DenseHeader{firstWord, count};
    return block;
}

void CompactLines::takeDense(DenseHeader* block) noexcept {
    release();
    block_ = reinterpret_cast<std::uintptr_t>(block) | DENSE_TAG;
}

template <class Emit>
void CompactLines::forEachDensePage(Emit&& emit) const {
    const DenseHeader& header = *dense();
    std::uint32_t end = header.firstWord + header.wordCount;
    for (std::uint32_t index = header.firstWord / WORDS_PER_PAGE; index * WORDS_PER_PAGE < end; ++index) {
        Page page{index, 1, {}};
        orWords(page.words.data(), index * WORDS_PER_PAGE, WORDS_PER_PAGE, denseWords(), header.firstWord,
                header.wordCount);
        if (!isZero(page.words)) {
            emit(page);
        }
    }
}

std::size_t CompactLines::densePageCount() const {
    std::size_t pages = 0;
    forEachDensePage([&pages](const Page&) { ++pages; });
    return pages;
}

CompactLines::PageList CompactLines::pageList() const {
    PageList list;
    if (isDense()) {
        list.built.reserve(densePageCount());
        forEachDensePage([&list](const Page& page) { list.built.push_back(page); });
        list.begin = list.built.data();
        list.end = list.begin + list.built.size();
    } else {
        settle();
        list.begin = pageData();
        list.end = list.begin + pageSlots();
    }
    return list;
}

void CompactLines::unpack() {
    std::size_t pages = densePageCount();
    auto* paged = static_cast<Header*>(::operator new(sizeof(Header) + pages * sizeof(Page)));
    *paged = Header{0, static_cast<std::uint32_t>(pages), 0, 0, nullptr};
    Page* out = reinterpret_cast<Page*>(paged + 1);
    forEachDensePage([&](const Page& page) { out[paged->size++] = page; });
    release();
    setHead(paged);
}

void CompactLines::shrinkToFit() {
    if (block_ == 0 || isDense()) {
        return;
    }
    settle();
    std::size_t count = pageSlots();
    if (count == 0) {
        return;
    }
    // Settled: the entries hold lines and none waits.
    const Page* pages = pageData();
    if (std::any_of(pages, pages + count, [](const Page& page) { return page.span > 1; })) {
        return;
    }
    const Words& firstWords = pages[0].words;
    const Words& lastWords = pages[count - 1].words;
    auto firstUsed = static_cast<std::uint32_t>(
        std::find_if(firstWords.begin(), firstWords.end(), [](Word word) { return word != 0; }) - firstWords.begin());
    auto lastUsed = static_cast<std::uint32_t>(
        std::find_if(lastWords.rbegin(), lastWords.rend(), [](Word word) { return word != 0; }).base() - lastWords.begin() - 1);
    std::uint32_t first = pages[0].index * WORDS_PER_PAGE + firstUsed;
    std::uint32_t wordCount = pages[count - 1].index * WORDS_PER_PAGE + lastUsed - first + 1;
    if (!denseIsSmaller(wordCount, count)) {
        return;
    }
    DenseHeader* block = newDense(first, wordCount);
    Word* words = reinterpret_cast<Word*>(block + 1);
    std::fill_n(words, wordCount, Word{0});
    for (std::size_t k = 0; k < count; ++k) {
        orWords(words, first, wordCount, pages[k].words.data(), pages[k].index * WORDS_PER_PAGE, WORDS_PER_PAGE);
    }
    takeDense(block);
}

bool CompactLines::uniteDense(const CompactLines& other) {
    const DenseHeader& mine = *dense();
    const DenseHeader& theirs = *other.dense();
    std::uint32_t first = std::min(mine.firstWord, theirs.firstWord);
    std::uint32_t end = std::max(mine.firstWord + mine.wordCount, theirs.firstWord + theirs.wordCount);
    if (first == mine.firstWord && end - first == mine.wordCount) {
        orWords(denseWords(), mine.firstWord, mine.wordCount, other.denseWords(), theirs.firstWord, theirs.wordCount);
        return true;
    }
    // The pages each side spans bound the pages of the union from above.
    auto spannedPages = [](const DenseHeader& side) {
        return (side.firstWord + side.wordCount - 1) / WORDS_PER_PAGE - side.firstWord / WORDS_PER_PAGE + 1;
    };
    if (!denseIsSmaller(end - first, spannedPages(mine) + spannedPages(theirs))) {
        return false;
    }
    DenseHeader* united = newDense(first, end - first);
    Word* words = reinterpret_cast<Word*>(united + 1);
    std::fill_n(words, end - first, Word{0});
    orWords(words, first, end - first, denseWords(), mine.firstWord, mine.wordCount);
    orWords(words, first, end - first, other.denseWords(), theirs.firstWord, theirs.wordCount);
    takeDense(united);
    return true;
}

void CompactLines::subtractFromDense(const CompactLines& other) {
    Word* words = denseWords();
    std::uint32_t first = dense()->firstWord;
    std::uint32_t count = dense()->wordCount;
    if (other.isDense()) {
        clearWords(words, first, count, other.denseWords(), other.dense()->firstWord, other.dense()->wordCount);
    } else {
        other.settle();
        const Page* pages = other.pageData();
        for (std::size_t k = other.lowerBound(first / WORDS_PER_PAGE), n = other.pageSlots(); k < n; ++k) {
            const Page& page = pages[k];
            if (page.index * WORDS_PER_PAGE >= first + count) {
                break;
            }
            // A run's words stand for each of its pages: all of its lines go.
            clearWords(words, first, count, page.span > 1 ? nullptr : page.words.data(), page.index * WORDS_PER_PAGE,
                       page.span * WORDS_PER_PAGE);
        }
    }
    if (std::all_of(words, words + count, [](Word word) { return word == 0; })) {
        release();
    }
}

CompactLinesIterator CompactLines::iterator() const {
    return CompactLinesIterator(*this);
}

CompactLines::const_iterator CompactLines::begin() const {
    return const_iterator(this, nextLine(0));
}

CompactLines::const_iterator CompactLines::end() const {
    return const_iterator(this, -1);
}

std::string CompactLines::toString() const {
    std::string text;
    for (int line : *this) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(line);
    }
    return text;
}

bool CompactLinesIterator::hasNext() const {
    return currentIndex_ < CompactLines::MAX_LINE && set_->nextLine(currentIndex_ + 1) >= 0;
}

int CompactLinesIterator::next() {
    int line = currentIndex_ < CompactLines::MAX_LINE ? set_->nextLine(currentIndex_ + 1) : -1;
    if (line < 0) {
        throw NoSuchElementException();
    }
    currentIndex_ = line;
    return line;
}

void CompactLinesIterator::remove() {
    throw UnsupportedOperationException("remove");
}

}  // namespace quorvane::foundation::lines
