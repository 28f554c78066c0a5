#include "lib/commons/collections/CompactLines.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace halvenot::lib::commons::collections {

using error::IndexOutOfBoundsException;
using error::NoSuchElementException;
using error::UnsupportedOperationException;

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
    other.block_ = nullptr;
}

CompactLines& CompactLines::operator=(CompactLines&& other) noexcept {
    if (this != &other) {
        release();
        block_ = other.block_;
        other.block_ = nullptr;
        if (block_ != nullptr) {
            block_->cursor = 0;
        }
    }
    return *this;
}

CompactLines::~CompactLines() {
    release();
}

void CompactLines::release() noexcept {
    if (block_ != nullptr) {
        delete block_->pending;
        ::operator delete(block_);
        block_ = nullptr;
    }
}

void CompactLines::reserve(std::size_t pages) const {
    if (block_ != nullptr && block_->capacity >= pages) {
        return;
    }
    auto* grown = static_cast<Header*>(::operator new(sizeof(Header) + pages * sizeof(Page)));
    if (block_ != nullptr) {
        *grown = *block_;
        std::memcpy(static_cast<void*>(grown + 1), static_cast<const void*>(block_ + 1), block_->size * sizeof(Page));
        ::operator delete(block_);
    } else {
        *grown = Header{0, 0, 0, 0, nullptr};
    }
    grown->capacity = static_cast<std::uint32_t>(pages);
    block_ = grown;
}

CompactLines::Word* CompactLines::appendPage(std::uint32_t index, std::uint32_t span) {
    std::size_t size = pageSlots();
    if (block_ == nullptr || size == block_->capacity) {
        reserve(std::max<std::size_t>(2 * size, 1));
    }
    Page& page = pageData()[size];
    page.index = index;
    page.span = span;
    page.words = span > 1 ? FULL_WORDS : Words{};
    block_->size = static_cast<std::uint32_t>(size + 1);
    block_->cursor = static_cast<std::uint32_t>(size);
    return page.words.data();
}

std::size_t CompactLines::pageCount() const {
    if (block_ == nullptr) {
        return 0;
    }
    return block_->size - block_->emptyPages + (block_->pending == nullptr ? 0 : block_->pending->entries.size());
}

CompactLines CompactLines::copy() const {
    settle();
    CompactLines result;
    if (std::size_t size = pageSlots(); size > 0) {
        result.reserve(size);
        std::memcpy(static_cast<void*>(result.pageData()), static_cast<const void*>(pageData()), size * sizeof(Page));
        result.block_->size = static_cast<std::uint32_t>(size);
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
    std::size_t cursor = block_->cursor;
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
    if (block_ == nullptr || block_->pending == nullptr) {
        return nullptr;
    }
    auto& entries = block_->pending->entries;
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
    auto& entries = block_->pending->entries;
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
        block_->cursor = static_cast<std::uint32_t>(position);
        if (block_->emptyPages > 0 && isZero(page.words)) {
            --block_->emptyPages;
        }
        return page.words.data();
    }
    if (block_->pending == nullptr) {
        block_->pending = new PendingPages();
    }
    auto& entries = block_->pending->entries;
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
    std::size_t size = block_->size;
    if (size + extra > block_->capacity) {
        reserve(std::max<std::size_t>(size + extra, 2 * std::size_t{block_->capacity}));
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
    block_->size = static_cast<std::uint32_t>(size + extra);
    block_->cursor = static_cast<std::uint32_t>(at);
    return at;
}

bool CompactLines::clearBits(std::uint32_t index, const Word* mask) {
    std::size_t position = entryOf(index);
    if (position < pageSlots()) {
        if (pageData()[position].span > 1) {
            return false;
        }
        Word* words = pageData()[position].words.data();
        block_->cursor = static_cast<std::uint32_t>(position);
        bool hadLines = false;
        bool hasLines = false;
        for (int i = 0; i < WORDS_PER_PAGE; ++i) {
            hadLines = hadLines || words[i] != 0;
            words[i] &= ~mask[i];
            hasLines = hasLines || words[i] != 0;
        }
        if (hadLines && !hasLines) {
            ++block_->emptyPages;
        }
    }
    if (block_->pending != nullptr) {
        if (Page* page = pendingPageFor(index)) {
            for (int i = 0; i < WORDS_PER_PAGE; ++i) {
                page->words[i] &= ~mask[i];
            }
            if (isZero(page->words)) {
                block_->pending->entries.erase(index);
                if (block_->pending->entries.empty()) {
                    delete block_->pending;
                    block_->pending = nullptr;
                }
            }
        }
    }
    return true;
}

void CompactLines::compactIfSparse() {
    if (block_ != nullptr && block_->emptyPages > EMPTY_PAGES_KEPT && block_->emptyPages * 2 >= block_->size) {
        settle();
    }
}

void CompactLines::settle() const {
    if (block_ == nullptr || (block_->pending == nullptr && block_->emptyPages == 0)) {
        return;
    }
    std::vector<Page> waiting;
    if (PendingPages* pending = block_->pending) {
        waiting.reserve(pending->entries.size());
        for (const auto& entry : pending->entries) {
            waiting.push_back(entry.second);
        }
    }
    std::size_t kept = block_->size - block_->emptyPages + waiting.size();
    if (kept == 0) {
        const_cast<CompactLines*>(this)->release();
        return;
    }
    auto* merged = static_cast<Header*>(::operator new(sizeof(Header) + kept * sizeof(Page)));
    const Page* pages = pageData();
    std::size_t count = unite<true>(pages, pages + block_->size, waiting.data(), waiting.data() + waiting.size(),
                              reinterpret_cast<Page*>(merged + 1));
    *merged = Header{static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(kept), 0, 0, nullptr};
    const_cast<CompactLines*>(this)->release();
    block_ = merged;
}

void CompactLines::add(int line) {
    checkLine(line);
    Word* words = wordsFor(pageIndexOf(line));
    // The mask gives the line's place within its page; it works as a remainder because the page
    // size is a power of two.
    int offset = line & (LINES_PER_PAGE - 1);
    words[offset / WORD_BITS] |= Word{1} << (offset % WORD_BITS);
}

void CompactLines::remove(int line) {
    checkLine(line);
    if (block_ == nullptr) {
        return;
    }
    std::uint32_t index = pageIndexOf(line);
    int offset = line & (LINES_PER_PAGE - 1);
    Word bit = Word{1} << (offset % WORD_BITS);
    std::size_t word = static_cast<std::size_t>(offset / WORD_BITS);
    bool emptied = false;
    if (std::size_t position = entryOf(index); position < pageSlots() && (pageData()[position].words[word] & bit) != 0) {
        Page& entry = pageData()[position];
        if (entry.span > 1 && block_->size - position - 1 > SPLIT_IN_PLACE_TAIL) {
            // The run waits instead, where it splits in the side table below; its place stays as an empty page.
            std::uint32_t start = entry.index;
            std::uint32_t end = entry.end();
            entry.span = 1;
            entry.words = Words{};
            ++block_->emptyPages;
            emptied = true;
            waitRun(start, end);
        } else {
            if (entry.span > 1) {
                position = splitRun(position, index);
            }
            Words& words = pageData()[position].words;
            block_->cursor = static_cast<std::uint32_t>(position);
            words[word] &= ~bit;
            if (isZero(words)) {
                ++block_->emptyPages;
                emptied = true;
            }
        }
    }
    if (block_->pending != nullptr) {
        if (Page* held = pendingOf(index); held != nullptr && (held->words[word] & bit) != 0) {
            Page* page = pendingPageFor(index);
            page->words[word] &= ~bit;
            if (isZero(page->words)) {
                block_->pending->entries.erase(index);
                if (block_->pending->entries.empty()) {
                    delete block_->pending;
                    block_->pending = nullptr;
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
    if (block_ == nullptr) {
        return false;
    }
    std::uint32_t index = pageIndexOf(line);
    int offset = line & (LINES_PER_PAGE - 1);
    std::size_t word = static_cast<std::size_t>(offset / WORD_BITS);
    int bit = offset % WORD_BITS;
    if (std::size_t position = entryOf(index); position < pageSlots()) {
        block_->cursor = static_cast<std::uint32_t>(position);
        if (((pageData()[position].words[word] >> bit) & 1U) != 0) {
            return true;
        }
    }
    const Page* held = pendingOf(index);
    return held != nullptr && ((held->words[word] >> bit) & 1U) != 0;
}

// Adds start to end, both inclusive. An end one below the start is an empty range and adds
// nothing: 5 to 4 is accepted, while 5 to 3 throws.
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
    std::uint32_t last = pageIndexOf(to - 1);
    std::size_t size = pageSlots();
    if (size > 0 && pageData()[size - 1].index == last && pageIndexOf(from) == last && block_->emptyPages == 0) {
        // Ascending runs of lines mostly land in the last page.
        auto pageStart = static_cast<std::int64_t>(last) << PAGE_SHIFT;
        setBits(pageData()[size - 1].words.data(), static_cast<int>(from - pageStart), static_cast<int>(to - pageStart));
        block_->cursor = static_cast<std::uint32_t>(size - 1);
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
        std::size_t capacity = block_ == nullptr ? 0 : block_->capacity;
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
        Page* lastEntry = pageSlots() == 0 ? nullptr : pageData() + block_->size - 1;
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
    if (block_->pending == nullptr) {
        block_->pending = new PendingPages();
    }
    auto& entries = block_->pending->entries;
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
    block_->pending->mayHoldRuns = true;
}

int CompactLines::size() const {
    if (block_ != nullptr && block_->pending != nullptr && block_->pending->mayHoldRuns) {
        settle();  // waiting runs may overlap the array
    }
    std::int64_t count = 0;
    const Page* pages = pageData();
    auto countOf = [](const Page& page) {
        std::int64_t bits = 0;
        for (Word word : page.words) {
            bits += std::popcount(word);
        }
        return bits * page.span;
    };
    for (std::size_t i = 0, n = pageSlots(); i < n; ++i) {
        count += countOf(pages[i]);
    }
    if (block_ != nullptr && block_->pending != nullptr) {
        for (const auto& entry : block_->pending->entries) {
            count += countOf(entry.second);
        }
    }
    return static_cast<int>(count);
}

void CompactLines::addAll(const CompactLines& other) {
    if (&other == this) {
        return;
    }
    other.settle();
    std::size_t theirs = other.pageSlots();
    if (theirs == 0) {
        return;
    }
    const Page* otherPages = other.pageData();
    if (isEmpty()) {
        // Into an empty set: a plain copy of the other's pages.
        release();
        reserve(theirs);
        std::memcpy(static_cast<void*>(pageData()), static_cast<const void*>(otherPages), theirs * sizeof(Page));
        block_->size = static_cast<std::uint32_t>(theirs);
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
    block_ = merged;
}

void CompactLines::subtractMerged(const CompactLines& other) {
    std::vector<Page> kept;
    const Page* own = pageData();
    const Page* theirs = other.pageData();
    subtract(own, own + pageSlots(), theirs, theirs + other.pageSlots(), [&kept](const Page& page) { kept.push_back(page); });
    release();
    if (!kept.empty()) {
        reserve(kept.size());
        std::memcpy(static_cast<void*>(pageData()), static_cast<const void*>(kept.data()), kept.size() * sizeof(Page));
        block_->size = static_cast<std::uint32_t>(kept.size());
    }
}

void CompactLines::removeAll(const CompactLines& other) {
    if (&other == this) {
        release();
        return;
    }
    if (isEmpty()) {
        return;
    }
    other.settle();
    const Page* otherPages = other.pageData();
    for (std::size_t k = 0, n = other.pageSlots(); k < n; ++k) {
        const Page& page = otherPages[k];
        if (page.span > 1 || !clearBits(page.index, page.words.data())) {
            // Runs on either side: one sequential pass over both arrays (what was cleared so far stays cleared).
            settle();
            if (block_ != nullptr) {
                subtractMerged(other);
            }
            return;
        }
        compactIfSparse();
        if (block_ == nullptr) {
            return;
        }
    }
}

int CompactLines::nextLine(int from) const {
    if (from < 0) {
        from = 0;
    }
    if (block_ == nullptr) {
        return -1;
    }
    if (block_->pending != nullptr) {
        settle();
        if (block_ == nullptr) {
            return -1;
        }
    }
    std::uint32_t index = pageIndexOf(from);
    const Page* pages = pageData();
    for (std::size_t position = lowerBound(index), count = block_->size; position < count; ++position) {
        const Page& page = pages[position];
        if (page.span > 1) {
            block_->cursor = static_cast<std::uint32_t>(position);
            return page.index <= index ? from : static_cast<int>(static_cast<std::int64_t>(page.index) << PAGE_SHIFT);
        }
        int offset = page.index == index ? from & (LINES_PER_PAGE - 1) : 0;
        for (int word = offset / WORD_BITS; word < WORDS_PER_PAGE; ++word) {
            Word bits = page.words[word];
            if (word == offset / WORD_BITS) {
                bits &= ~Word{0} << (offset % WORD_BITS);
            }
            if (bits != 0) {
                block_->cursor = static_cast<std::uint32_t>(position);
                return static_cast<int>((static_cast<std::int64_t>(page.index) << PAGE_SHIFT) + word * WORD_BITS +
                                        std::countr_zero(bits));
            }
        }
    }
    return -1;
}

CompactLinesIterator CompactLines::iterator() const {
    return CompactLinesIterator(*this);
}

CompactLines::const_iterator CompactLines::begin() const {
    return const_iterator(this, nextLine(0));
}

CompactLines::const_iterator CompactLines::end() const {
    // -1 is also what nextLine() answers when no line is left, so an empty set begins at its end.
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
    // The comparison with MAX_LINE comes first so that adding 1 cannot overflow at the largest
    // line.
    return currentIndex_ < CompactLines::MAX_LINE && set_->nextLine(currentIndex_ + 1) >= 0;
}

int CompactLinesIterator::next() {
    // Each step asks the live set for the line after the last one answered, so lines added further
    // ahead are still met.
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

}  // namespace halvenot::lib::commons::collections
