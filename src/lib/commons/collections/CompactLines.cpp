#include "lib/commons/collections/CompactLines.hpp"

#include <bit>

namespace halvenot::lib::commons::collections {

using error::IndexOutOfBoundsException;
using error::NoSuchElementException;
using error::UnsupportedOperationException;

CompactLines::CompactLines(std::initializer_list<int> lines) {
    for (int line : lines) {
        add(line);
    }
}

CompactLines::CompactLines(CompactLines&& other) noexcept : pages_(std::move(other.pages_)) {
    other.pages_.clear();
    other.cursor_ = other.pages_.cend();
}

CompactLines& CompactLines::operator=(CompactLines&& other) noexcept {
    if (this != &other) {
        pages_ = std::move(other.pages_);
        cursor_ = pages_.cend();
        other.pages_.clear();
        other.cursor_ = other.pages_.cend();
    }
    return *this;
}

CompactLines CompactLines::copy() const {
    CompactLines result;
    result.pages_ = pages_;
    result.cursor_ = result.pages_.cend();
    return result;
}

void CompactLines::checkLine(int line) {
    if (line < 0) {
        throw IndexOutOfBoundsException("bitIndex < 0: " + std::to_string(line));
    }
}

bool CompactLines::isZero(const Page& page) {
    for (Word word : page) {
        if (word != 0) {
            return false;
        }
    }
    return true;
}

CompactLines::Page& CompactLines::pageFor(std::uint32_t index) {
    auto found = firstPageAtOrAfter(index);
    // erase of an empty range turns the const iterator into a mutable one
    auto page = pages_.erase(found, found);
    if (page == pages_.end() || page->first != index) {
        page = pages_.emplace_hint(page, index, Page{});
    }
    cursor_ = page;
    return page->second;
}

CompactLines::PageMap::const_iterator CompactLines::firstPageAtOrAfter(std::uint32_t index) const {
    PageMap::const_iterator result;
    if (cursor_ != pages_.cend() && cursor_->first <= index) {
        result = cursor_;
        if (result->first != index) {
            ++result;
            if (result != pages_.cend() && result->first < index) {
                result = pages_.lower_bound(index);
            }
        }
    } else {
        result = pages_.lower_bound(index);
    }
    if (result != pages_.cend()) {
        cursor_ = result;
    }
    return result;
}

void CompactLines::erasePage(PageMap::const_iterator page) {
    if (page == cursor_) {
        cursor_ = pages_.cend();
    }
    pages_.erase(page);
}

void CompactLines::add(int line) {
    checkLine(line);
    Page& page = pageFor(static_cast<std::uint32_t>(line) >> PAGE_SHIFT);
    int offset = line & (LINES_PER_PAGE - 1);
    page[offset / WORD_BITS] |= Word{1} << (offset % WORD_BITS);
}

void CompactLines::remove(int line) {
    checkLine(line);
    auto index = static_cast<std::uint32_t>(line) >> PAGE_SHIFT;
    auto found = pages_.find(index);
    if (found == pages_.end()) {
        return;
    }
    int offset = line & (LINES_PER_PAGE - 1);
    found->second[offset / WORD_BITS] &= ~(Word{1} << (offset % WORD_BITS));
    if (isZero(found->second)) {
        erasePage(found);
    }
}

bool CompactLines::contains(int line) const {
    checkLine(line);
    auto index = static_cast<std::uint32_t>(line) >> PAGE_SHIFT;
    auto page = firstPageAtOrAfter(index);
    if (page == pages_.end() || page->first != index) {
        return false;
    }
    int offset = line & (LINES_PER_PAGE - 1);
    return (page->second[offset / WORD_BITS] >> (offset % WORD_BITS)) & 1U;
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
        throw IndexOutOfBoundsException("fromIndex: " + std::to_string(start) +
                                        " > toIndex: " + std::to_string(to));
    }
    setRange(start, to);
}

void CompactLines::setRange(std::int64_t from, std::int64_t to) {
    while (from < to) {
        auto index = static_cast<std::uint32_t>(from >> PAGE_SHIFT);
        std::int64_t pageStart = static_cast<std::int64_t>(index) << PAGE_SHIFT;
        std::int64_t pageEnd = std::min<std::int64_t>(pageStart + LINES_PER_PAGE, to);
        Page& page = pageFor(index);
        std::int64_t bit = from - pageStart;
        std::int64_t stop = pageEnd - pageStart;
        while (bit < stop) {
            int word = static_cast<int>(bit / WORD_BITS);
            int low = static_cast<int>(bit % WORD_BITS);
            int high = static_cast<int>(std::min<std::int64_t>(stop - static_cast<std::int64_t>(word) * WORD_BITS, WORD_BITS));
            Word mask = (high == WORD_BITS ? ~Word{0} : ((Word{1} << high) - 1)) & (~Word{0} << low);
            page[word] |= mask;
            bit = static_cast<std::int64_t>(word + 1) * WORD_BITS;
        }
        from = pageEnd;
    }
}

int CompactLines::size() const {
    std::int64_t count = 0;
    for (const auto& [index, page] : pages_) {
        for (Word word : page) {
            count += std::popcount(word);
        }
    }
    return static_cast<int>(count);
}

void CompactLines::addAll(const CompactLines& other) {
    if (&other == this) {
        return;
    }
    for (const auto& [index, page] : other.pages_) {
        Page& target = pageFor(index);
        for (int i = 0; i < WORDS_PER_PAGE; ++i) {
            target[i] |= page[i];
        }
    }
}

void CompactLines::removeAll(const CompactLines& other) {
    if (&other == this) {
        pages_.clear();
        cursor_ = pages_.cend();
        return;
    }
    auto mine = pages_.begin();
    for (const auto& [index, page] : other.pages_) {
        while (mine != pages_.end() && mine->first < index) {
            ++mine;
        }
        if (mine == pages_.end()) {
            break;
        }
        if (mine->first != index) {
            continue;
        }
        for (int i = 0; i < WORDS_PER_PAGE; ++i) {
            mine->second[i] &= ~page[i];
        }
        auto next = std::next(mine);
        if (isZero(mine->second)) {
            erasePage(mine);
        }
        mine = next;
    }
}

int CompactLines::nextLine(int from) const {
    if (from < 0) {
        from = 0;
    }
    auto index = static_cast<std::uint32_t>(from) >> PAGE_SHIFT;
    auto page = firstPageAtOrAfter(index);
    int offset = page != pages_.end() && page->first == index ? from & (LINES_PER_PAGE - 1) : 0;
    for (; page != pages_.end(); ++page, offset = 0) {
        for (int word = offset / WORD_BITS; word < WORDS_PER_PAGE; ++word) {
            Word bits = page->second[word];
            if (word == offset / WORD_BITS) {
                bits &= ~Word{0} << (offset % WORD_BITS);
            }
            if (bits != 0) {
                return static_cast<int>((static_cast<std::int64_t>(page->first) << PAGE_SHIFT) +
                                        word * WORD_BITS + std::countr_zero(bits));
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
