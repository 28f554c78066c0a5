#include "foundation/lines/CompactLines.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "foundation/lines/CompactLinesKernels.hpp"

// The paged form of CompactLines: the page array and its waiting entries, and the changes and
// look-ups of single lines and ranges (a dense set turns back into pages before it changes).

namespace quorvane::foundation::lines {

using quorvane::foundation::errors::IndexOutOfBoundsException;
using detail::FULL_WORDS;
using detail::setBits;
using detail::unite;
using detail::zero;

namespace {

// Past this many empty pages, and when they are at least half of all, they are dropped.
constexpr std::size_t EMPTY_PAGES_KEPT = 32;
// A run with more entries than this after it is not split in place (that moves them all) but
// moved to the waiting entries.
constexpr std::size_t SPLIT_IN_PLACE_TAIL = 64;

}  // namespace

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

void CompactLines::checkLine(int line) {
    if (line < 0) {
        throw IndexOutOfBoundsException("bitIndex < 0: " + std::to_string(line));
    }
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
        if (head()->emptyPages > 0 && zero(page.words)) {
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
            if (zero(page->words)) {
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
            if (zero(words)) {
                ++head()->emptyPages;
                emptied = true;
            }
        }
    }
    if (head()->pending != nullptr) {
        if (Page* held = pendingOf(index); held != nullptr && (held->words[word] & bit) != 0) {
            Page* page = pendingPageFor(index);
            page->words[word] &= ~bit;
            if (zero(page->words)) {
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

}  // namespace quorvane::foundation::lines
