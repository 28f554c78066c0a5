/*
 * Stores a set of non-negative line numbers as fixed-size bit pages, held in pages_ in ascending
 * index order. A new page that would fall before the last one waits in pending_, until settle()
 * merges it in and drops pages that have become empty. Single-page writes go through wordsFor(),
 * lookups and removals through findWords(), and both use cursor_ to find nearby pages quickly.
 * Const calls may move cursor_ or settle, so they change internal state as well. A page index is
 * never in both containers, and emptyPages_ must equal the number of all-zero pages in pages_.
 */
#include "lib/commons/collections/CompactLines.hpp"

#include <algorithm>
#include <bit>

namespace halvenot::lib::commons::collections {

using error::IndexOutOfBoundsException;
using error::NoSuchElementException;
using error::UnsupportedOperationException;

namespace {

// Past this many empty pages, and when they are at least half of all, they are dropped.
constexpr std::size_t EMPTY_PAGES_KEPT = 32;

}  // namespace

CompactLines::CompactLines(std::initializer_list<int> lines) {
    for (int line : lines) {
        add(line);
    }
}

CompactLines::CompactLines(CompactLines&& other) noexcept
    : pages_(std::move(other.pages_)), pending_(std::move(other.pending_)), emptyPages_(other.emptyPages_) {
    // Moving leaves the source's containers in an unspecified state, so they are cleared to match
    // the zeroed counters; the source is then a usable empty set.
    other.pages_.clear();
    other.pending_.clear();
    other.emptyPages_ = 0;
    other.cursor_ = 0;
}

CompactLines& CompactLines::operator=(CompactLines&& other) noexcept {
    if (this != &other) {
        pages_ = std::move(other.pages_);
        pending_ = std::move(other.pending_);
        emptyPages_ = other.emptyPages_;
        cursor_ = 0;
        other.pages_.clear();
        other.pending_.clear();
        other.emptyPages_ = 0;
        other.cursor_ = 0;
    }
    return *this;
}

CompactLines CompactLines::copy() const {
    // Settling first leaves nothing pending and no empty pages, so copying pages_ alone is enough
    // and the copy's counters can keep their initial values.
    settle();
    CompactLines result;
    result.pages_ = pages_;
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

// Answers the position of the first page whose index is not below the given one, or pages_.size()
// if there is none. Neighbouring lines tend to share a page or use the next one, so the places
// around cursor_ are tried before the binary search. With page indexes 2, 5, 9 and the cursor on
// 5, asking for 7 answers position 2 directly.
std::size_t CompactLines::lowerBound(std::uint32_t index) const {
    std::size_t count = pages_.size();
    if (cursor_ < count) {
        std::uint32_t at = pages_[cursor_].index;
        if (at == index) {
            return cursor_;
        }
        if (at < index && (cursor_ + 1 == count || pages_[cursor_ + 1].index >= index)) {
            return cursor_ + 1;
        }
        if (at > index && (cursor_ == 0 || pages_[cursor_ - 1].index < index)) {
            return cursor_;
        }
    }
    auto found = std::lower_bound(pages_.begin(), pages_.end(), index,
                                  [](const Page& page, std::uint32_t wanted) { return page.index < wanted; });
    return static_cast<std::size_t>(found - pages_.begin());
}

// Looks up a page without creating it; null means that no line of that page is stored. The pointer
// is good only until pages_ grows or is settled, or the pending page is erased.
CompactLines::Word* CompactLines::findWords(std::uint32_t index) const {
    std::size_t position = lowerBound(index);
    if (position < pages_.size() && pages_[position].index == index) {
        cursor_ = position;
        return pages_[position].words.data();
    }
    if (!pending_.empty()) {
        if (auto found = pending_.find(index); found != pending_.end()) {
            return found->second.data();
        }
    }
    return nullptr;
}

CompactLines::Word* CompactLines::wordsFor(std::uint32_t index) {
    // The caller sets at least one bit in the answered page.
    std::size_t position = lowerBound(index);
    if (position < pages_.size() && pages_[position].index == index) {
        cursor_ = position;
        Page& page = pages_[position];
        // An emptied page that is being reused stops counting as empty. This is why the caller
        // must really set a bit afterwards.
        if (emptyPages_ > 0 && isZero(page.words)) {
            --emptyPages_;
        }
        return page.words.data();
    }
    if (position == pages_.size()) {
        // Beyond the last page: waiting pages all lie below it, so appending keeps the order.
        pages_.push_back(Page{index, Words{}});
        cursor_ = position;
        return pages_.back().words.data();
    }
    // Inserting into the middle of pages_ would shift all later pages, so the page waits here; a
    // first access creates it zeroed.
    return pending_[index].data();
}

void CompactLines::pageEmptied(std::uint32_t index) {
    // A pending page can be erased cheaply, whereas one in pages_ stays as an all-zero page and is
    // only counted.
    if (auto found = pending_.find(index); found != pending_.end()) {
        pending_.erase(found);
        return;
    }
    ++emptyPages_;
    // With 33 empty pages, 66 pages in total trigger the clean-up and 67 do not. Settling
    // invalidates word pointers, so callers must not use theirs after this call.
    if (emptyPages_ > EMPTY_PAGES_KEPT && emptyPages_ * 2 >= pages_.size()) {
        settle();
    }
}

void CompactLines::settle() const {
    if (pending_.empty() && emptyPages_ == 0) {
        return;
    }
    std::vector<Page> merged;
    merged.reserve(pages_.size() - emptyPages_ + pending_.size());
    // The merge relies on pending_ being iterated in ascending index order, as pages_ is.
    auto waiting = pending_.begin();
    for (const Page& page : pages_) {
        for (; waiting != pending_.end() && waiting->first < page.index; ++waiting) {
            merged.push_back(Page{waiting->first, waiting->second});
        }
        if (!isZero(page.words)) {
            merged.push_back(page);
        }
    }
    for (; waiting != pending_.end(); ++waiting) {
        merged.push_back(Page{waiting->first, waiting->second});
    }
    pages_.swap(merged);
    pending_.clear();
    emptyPages_ = 0;
    // Positions have shifted, so the old cursor no longer points at the page it was set for.
    cursor_ = 0;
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
    std::uint32_t index = pageIndexOf(line);
    Word* words = findWords(index);
    int offset = line & (LINES_PER_PAGE - 1);
    Word bit = Word{1} << (offset % WORD_BITS);
    // An absent line is left alone. Returning here also keeps a page that is already empty from
    // being counted as emptied again.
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

void CompactLines::setRange(std::int64_t from, std::int64_t to) {
    if (from >= to) {
        return;
    }
    std::uint32_t last = pageIndexOf(to - 1);
    // Only pages beyond the current last one are appended, so only those need room; gaps below it
    // go to pending_.
    if (pages_.empty() || pages_.back().index < last) {
        // Room for the appended pages at once, growing geometrically as push_back would.
        std::uint32_t firstNew = pages_.empty() ? pageIndexOf(from) : std::max(pages_.back().index + 1, pageIndexOf(from));
        std::size_t needed = pages_.size() + (last - firstNew + 1);
        if (needed > pages_.capacity()) {
            pages_.reserve(std::max(needed, 2 * pages_.capacity()));
        }
    }
    while (from < to) {
        std::uint32_t index = pageIndexOf(from);
        std::int64_t pageStart = static_cast<std::int64_t>(index) << PAGE_SHIFT;
        std::int64_t stop = std::min<std::int64_t>(pageStart + LINES_PER_PAGE, to) - pageStart;
        Word* words = wordsFor(index);
        for (std::int64_t bit = from - pageStart; bit < stop;) {
            auto word = static_cast<int>(bit / WORD_BITS);
            auto low = static_cast<int>(bit % WORD_BITS);
            auto high = static_cast<int>(std::min<std::int64_t>(stop - std::int64_t{word} * WORD_BITS, WORD_BITS));
            // Sets the bits from low up to but excluding high: low 3 and high 6 give binary
            // 111000. A full word is handled apart because shifting by the whole word width is
            // undefined.
            Word mask = (high == WORD_BITS ? ~Word{0} : ((Word{1} << high) - 1)) & (~Word{0} << low);
            words[word] |= mask;
            bit = std::int64_t{word + 1} * WORD_BITS;
        }
        // The first page may start midway, but each later one starts at its first line.
        from = pageStart + LINES_PER_PAGE;
    }
}

// Counts pending pages too, so there is no need to settle; empty pages add zero.
int CompactLines::size() const {
    std::int64_t count = 0;
    for (const Page& page : pages_) {
        for (Word word : page.words) {
            count += std::popcount(word);
        }
    }
    for (const auto& [index, words] : pending_) {
        for (Word word : words) {
            count += std::popcount(word);
        }
    }
    return static_cast<int>(count);
}

void CompactLines::addAll(const CompactLines& other) {
    if (&other == this) {
        return;
    }
    // After this the other set's pages_ holds all its lines and no empty page, which wordsFor()
    // needs, since each page must bring at least one bit.
    other.settle();
    // With 10 pages on the other side, 81 pages here take this path and 80 take the merge.
    if (other.pages_.size() * 8 < pages_.size()) {
        // A small set into a large one: touch only the pages concerned.
        for (const Page& page : other.pages_) {
            Word* words = wordsFor(page.index);
            for (int i = 0; i < WORDS_PER_PAGE; ++i) {
                words[i] |= page.words[i];
            }
        }
        return;
    }
    // Sets of comparable size: one sequential merge of both page arrays.
    settle();
    std::vector<Page> merged;
    merged.reserve(pages_.size() + other.pages_.size());
    auto mine = pages_.begin();
    for (const Page& page : other.pages_) {
        for (; mine != pages_.end() && mine->index < page.index; ++mine) {
            merged.push_back(*mine);
        }
        if (mine != pages_.end() && mine->index == page.index) {
            Page& combined = merged.emplace_back(*mine);
            for (int i = 0; i < WORDS_PER_PAGE; ++i) {
                combined.words[i] |= page.words[i];
            }
            ++mine;
        } else {
            merged.push_back(page);
        }
    }
    merged.insert(merged.end(), mine, pages_.end());
    pages_.swap(merged);
    cursor_ = 0;
}

void CompactLines::removeAll(const CompactLines& other) {
    if (&other == this) {
        pages_.clear();
        pending_.clear();
        emptyPages_ = 0;
        cursor_ = 0;
        return;
    }
    other.settle();
    for (const Page& page : other.pages_) {
        Word* words = findWords(page.index);
        if (words == nullptr) {
            continue;
        }
        // A page may have been empty before, so it is reported only when this call took its last
        // line; otherwise emptyPages_ would count it twice.
        bool hadLines = false;
        bool hasLines = false;
        for (int i = 0; i < WORDS_PER_PAGE; ++i) {
            hadLines = hadLines || words[i] != 0;
            words[i] &= ~page.words[i];
            hasLines = hasLines || words[i] != 0;
        }
        if (hadLines && !hasLines) {
            pageEmptied(page.index);
        }
    }
}

// Answers the smallest stored line at or after from, or -1 if there is none; a negative from
// counts as 0.
int CompactLines::nextLine(int from) const {
    if (from < 0) {
        from = 0;
    }
    // Only pending pages would be missed by the scan. Empty pages do no harm, as they have no bit
    // to find.
    if (!pending_.empty()) {
        settle();
    }
    std::uint32_t index = pageIndexOf(from);
    for (std::size_t position = lowerBound(index); position < pages_.size(); ++position) {
        const Page& page = pages_[position];
        // The offset matters only in the page that contains from; a later page is searched from
        // its first line.
        int offset = page.index == index ? from & (LINES_PER_PAGE - 1) : 0;
        for (int word = offset / WORD_BITS; word < WORDS_PER_PAGE; ++word) {
            Word bits = page.words[word];
            if (word == offset / WORD_BITS) {
                bits &= ~Word{0} << (offset % WORD_BITS);
            }
            if (bits != 0) {
                // Remembering the page lets the next call of an ascending walk find it without a
                // search.
                cursor_ = position;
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
