#include "lib/commons/collections/CompactLines.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace halvenot::lib::commons::collections {

using error::IndexOutOfBoundsException;
using error::NoSuchElementException;
using error::UnsupportedOperationException;

namespace {

// Past this many empty pages, and when they are at least half of all, they are dropped.
constexpr std::size_t EMPTY_PAGES_KEPT = 32;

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

CompactLines::Word* CompactLines::appendPage(std::uint32_t index) {
    std::size_t size = pageSlots();
    if (block_ == nullptr || size == block_->capacity) {
        reserve(std::max<std::size_t>(2 * size, 1));
    }
    Page& page = pageData()[size];
    page.index = index;
    page.words = Words{};
    block_->size = static_cast<std::uint32_t>(size + 1);
    block_->cursor = static_cast<std::uint32_t>(size);
    return page.words.data();
}

std::size_t CompactLines::pageCount() const {
    if (block_ == nullptr) {
        return 0;
    }
    return block_->size - block_->emptyPages + (block_->pending == nullptr ? 0 : block_->pending->size());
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
    return std::all_of(words.begin(), words.end(), [](Word word) { return word == 0; });
}

std::size_t CompactLines::lowerBound(std::uint32_t index) const {
    std::size_t count = pageSlots();
    if (count == 0) {
        return 0;
    }
    const Page* pages = pageData();
    std::size_t cursor = block_->cursor;
    if (cursor < count) {
        std::uint32_t at = pages[cursor].index;
        if (at == index) {
            return cursor;
        }
        if (at < index && (cursor + 1 == count || pages[cursor + 1].index >= index)) {
            return cursor + 1;
        }
        if (at > index && (cursor == 0 || pages[cursor - 1].index < index)) {
            return cursor;
        }
    }
    const Page* found = std::lower_bound(pages, pages + count, index,
                                         [](const Page& page, std::uint32_t wanted) { return page.index < wanted; });
    return static_cast<std::size_t>(found - pages);
}

CompactLines::Word* CompactLines::findWords(std::uint32_t index) const {
    if (block_ == nullptr) {
        return nullptr;
    }
    std::size_t position = lowerBound(index);
    Page* pages = pageData();
    if (position < block_->size && pages[position].index == index) {
        block_->cursor = static_cast<std::uint32_t>(position);
        return pages[position].words.data();
    }
    if (block_->pending != nullptr) {
        if (auto found = block_->pending->find(index); found != block_->pending->end()) {
            return found->second.data();
        }
    }
    return nullptr;
}

CompactLines::Word* CompactLines::wordsFor(std::uint32_t index) {
    // The caller sets at least one bit in the answered page.
    std::size_t position = lowerBound(index);
    std::size_t size = pageSlots();
    if (position == size) {
        // Beyond the last page: waiting pages all lie below it, so appending keeps the order.
        return appendPage(index);
    }
    Page& page = pageData()[position];
    if (page.index == index) {
        block_->cursor = static_cast<std::uint32_t>(position);
        if (block_->emptyPages > 0 && isZero(page.words)) {
            --block_->emptyPages;
        }
        return page.words.data();
    }
    if (block_->pending == nullptr) {
        block_->pending = new PendingPages();
    }
    return (*block_->pending)[index].data();
}

void CompactLines::pageEmptied(std::uint32_t index) {
    if (PendingPages* pending = block_->pending) {
        if (auto found = pending->find(index); found != pending->end()) {
            pending->erase(found);
            if (pending->empty()) {
                delete pending;
                block_->pending = nullptr;
            }
            return;
        }
    }
    ++block_->emptyPages;
    if (block_->emptyPages > EMPTY_PAGES_KEPT && block_->emptyPages * 2 >= block_->size) {
        settle();
    }
}

void CompactLines::settle() const {
    if (block_ == nullptr || (block_->pending == nullptr && block_->emptyPages == 0)) {
        return;
    }
    PendingPages* pending = block_->pending;
    std::size_t kept = block_->size - block_->emptyPages + (pending == nullptr ? 0 : pending->size());
    if (kept == 0) {
        const_cast<CompactLines*>(this)->release();
        return;
    }
    auto* merged = static_cast<Header*>(::operator new(sizeof(Header) + kept * sizeof(Page)));
    *merged = Header{static_cast<std::uint32_t>(kept), static_cast<std::uint32_t>(kept), 0, 0, nullptr};
    Page* out = reinterpret_cast<Page*>(merged + 1);
    const Page* pages = pageData();
    const Page* pagesEnd = pages + block_->size;
    if (pending != nullptr) {
        auto waiting = pending->begin();
        for (const Page* page = pages; page != pagesEnd; ++page) {
            for (; waiting != pending->end() && waiting->first < page->index; ++waiting) {
                *out++ = Page{waiting->first, waiting->second};
            }
            if (!isZero(page->words)) {
                *out++ = *page;
            }
        }
        for (; waiting != pending->end(); ++waiting) {
            *out++ = Page{waiting->first, waiting->second};
        }
    } else {
        for (const Page* page = pages; page != pagesEnd; ++page) {
            if (!isZero(page->words)) {
                *out++ = *page;
            }
        }
    }
    const_cast<CompactLines*>(this)->release();
    block_ = merged;
}

void CompactLines::add(int line) {
    checkLine(line);
    Word* words = wordsFor(pageIndexOf(line));
    int offset = line & (LINES_PER_PAGE - 1);
    words[offset / WORD_BITS] |= Word{1} << (offset % WORD_BITS);
}

void CompactLines::remove(int line) {
    checkLine(line);
    std::uint32_t index = pageIndexOf(line);
    Word* words = findWords(index);
    int offset = line & (LINES_PER_PAGE - 1);
    Word bit = Word{1} << (offset % WORD_BITS);
    if (words == nullptr || (words[offset / WORD_BITS] & bit) == 0) {
        return;
    }
    words[offset / WORD_BITS] &= ~bit;
    if (std::all_of(words, words + WORDS_PER_PAGE, [](Word word) { return word == 0; })) {
        pageEmptied(index);
    }
}

bool CompactLines::contains(int line) const {
    checkLine(line);
    const Word* words = findWords(pageIndexOf(line));
    int offset = line & (LINES_PER_PAGE - 1);
    return words != nullptr && ((words[offset / WORD_BITS] >> (offset % WORD_BITS)) & 1U) != 0;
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
    std::uint32_t last = pageIndexOf(to - 1);
    std::size_t size = pageSlots();
    std::uint32_t lastHeld = size == 0 ? 0 : pageData()[size - 1].index;
    if (size > 0 && lastHeld == last && pageIndexOf(from) == last && block_->emptyPages == 0) {
        // Ascending runs of lines mostly land in the last page.
        auto pageStart = static_cast<std::int64_t>(last) << PAGE_SHIFT;
        setBits(pageData()[size - 1].words.data(), static_cast<int>(from - pageStart), static_cast<int>(to - pageStart));
        block_->cursor = static_cast<std::uint32_t>(size - 1);
        return;
    }
    if (size == 0 || lastHeld < last) {
        // Room for the appended pages at once, growing geometrically as single appends would.
        std::uint32_t firstNew = size == 0 ? pageIndexOf(from) : std::max(lastHeld + 1, pageIndexOf(from));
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

int CompactLines::size() const {
    std::int64_t count = 0;
    const Page* pages = pageData();
    for (std::size_t i = 0, n = pageSlots(); i < n; ++i) {
        for (Word word : pages[i].words) {
            count += std::popcount(word);
        }
    }
    if (block_ != nullptr && block_->pending != nullptr) {
        for (const auto& [index, words] : *block_->pending) {
            for (Word word : words) {
                count += std::popcount(word);
            }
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
    Page* out = reinterpret_cast<Page*>(merged + 1);
    const Page* own = pageData();
    const Page* ownEnd = own + mine;
    for (std::size_t k = 0; k < theirs; ++k) {
        const Page& page = otherPages[k];
        for (; own != ownEnd && own->index < page.index; ++own) {
            *out++ = *own;
        }
        if (own != ownEnd && own->index == page.index) {
            Page& combined = *out++ = *own;
            for (int i = 0; i < WORDS_PER_PAGE; ++i) {
                combined.words[i] |= page.words[i];
            }
            ++own;
        } else {
            *out++ = page;
        }
    }
    for (; own != ownEnd; ++own) {
        *out++ = *own;
    }
    auto count = static_cast<std::uint32_t>(out - reinterpret_cast<Page*>(merged + 1));
    *merged = Header{count, static_cast<std::uint32_t>(mine + theirs), 0, 0, nullptr};
    release();
    block_ = merged;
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
        Word* words = findWords(page.index);
        if (words == nullptr) {
            continue;
        }
        bool hadLines = false;
        bool hasLines = false;
        for (int i = 0; i < WORDS_PER_PAGE; ++i) {
            hadLines = hadLines || words[i] != 0;
            words[i] &= ~page.words[i];
            hasLines = hasLines || words[i] != 0;
        }
        if (hadLines && !hasLines) {
            pageEmptied(page.index);
            if (block_ == nullptr) {
                return;
            }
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

}  // namespace halvenot::lib::commons::collections
