#include "foundation/lines/CompactLines.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "foundation/lines/CompactLinesKernels.hpp"

// The set as a whole: its life, its sizes, union and difference across both forms, and its walks.
// The paged form lives in CompactLinesPaged.cpp, the dense form in CompactLinesDense.cpp, and the
// loops over words and entries that they share in CompactLinesKernels.hpp.

namespace quorvane::foundation::lines {

using quorvane::foundation::errors::NoSuchElementException;
using quorvane::foundation::errors::UnsupportedOperationException;
using detail::countBits;
using detail::nextInWords;
using detail::subtract;
using detail::unite;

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

CompactLinesIterator CompactLines::iterator() const {
    return CompactLinesIterator(*this);
}

CompactLines::const_iterator CompactLines::begin() const {
    return const_iterator(this, nextLine(0));
}

CompactLines::const_iterator CompactLines::end() const {
    return const_iterator(this, -1);
}

namespace {

/** The first `limit` lines of a set joined by ","; a set with more ends in ",... (N lines)". */
std::string joinedLines(const CompactLines& lines, int limit) {
    std::string text;
    int joined = 0;
    for (int line : lines) {
        if (joined == limit) {
            return text + ",... (" + std::to_string(lines.size()) + " lines)";
        }
        if (joined++ != 0) {
            text += ',';
        }
        text += std::to_string(line);
    }
    return text;
}

}  // namespace

std::string CompactLines::toString() const {
    return joinedLines(*this, std::numeric_limits<int>::max());
}

std::string CompactLines::toShownString() const {
    return joinedLines(*this, SHOWN_LINES);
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
