#include "foundation/lines/CompactLines.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/lines/CompactLinesKernels.hpp"

// The dense form of CompactLines: one block of the words from the first to the last line, made
// by shrinkToFit(), and what reads, unites or subtracts it without turning it back into pages.

namespace quorvane::foundation::lines {

using detail::clearWords;
using detail::orWords;
using detail::zero;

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
        if (!zero(page.words)) {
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

}  // namespace quorvane::foundation::lines
