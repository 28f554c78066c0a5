#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/ElementTraits.hpp"
#include "foundation/collections/InsertionOrderedMap.hpp"
#include "foundation/collections/Pair.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::collections {

/**
 * Counts per element, elements kept in the order of their first increment (an element
 * stays once counted, even at 0). Counts are 32-bit and wrap; the total is the sum of
 * all counts.
 */
template <class E>
class CounterSet {
public:
    /** Adds the increment to the element's count (0 when it has none) and answers the new count. */
    int inc(const E& element, int increment = 1) {
        int& count = counts_.getOrCreate(element, [] { return 0; });
        count = wrapAdd(count, increment);
        total_ = wrapAdd(total_, increment);
        return count;
    }

    /** The element's count, 0 when it was never incremented (the element is not added). */
    int getValue(const E& element) const {
        const int* count = counts_.find(element);
        return count == nullptr ? 0 : *count;
    }

    /** The sum of all counts. */
    int getTotal() const { return total_; }

    void clear() {
        counts_.clear();
        total_ = 0;
    }

    /** A pair of element and count for each counted element, in first-increment order. */
    std::vector<Pair<E, int>> entries() const {
        std::vector<Pair<E, int>> pairs;
        pairs.reserve(counts_.size());
        for (const auto& [element, count] : counts_) {
            pairs.emplace_back(element, count);
        }
        return pairs;
    }

    /** The iteration (over entries()); removal through it is not supported. */
    class Iterator {
    public:
        explicit Iterator(std::vector<Pair<E, int>> pairs) : pairs_(std::move(pairs)) {}
        bool hasNext() const { return next_ < pairs_.size(); }
        Pair<E, int> next() {
            if (!hasNext()) {
                throw quorvane::foundation::errors::NoSuchElementException();
            }
            return pairs_[next_++];
        }
        [[noreturn]] void remove() { throw quorvane::foundation::errors::UnsupportedOperationException(); }

    private:
        std::vector<Pair<E, int>> pairs_;
        std::size_t next_ = 0;
    };
    Iterator iterator() const { return Iterator(entries()); }

    /** The same elements with the same counts, in any order. */
    bool operator==(const CounterSet& other) const {
        if (counts_.size() != other.counts_.size()) {
            return false;
        }
        for (const auto& [element, count] : counts_) {
            const int* theirs = other.counts_.find(element);
            if (theirs == nullptr || *theirs != count) {
                return false;
            }
        }
        return true;
    }

    /** The sum over the entries of (element hash XOR count), wrapping. */
    std::int32_t hashCode() const {
        std::uint32_t hash = 0;
        for (const auto& [element, count] : counts_) {
            hash += static_cast<std::uint32_t>(ElementTraits::hashCode(element) ^ count);
        }
        return static_cast<std::int32_t>(hash);
    }

    /** "{element=count, ...}" in first-increment order. */
    std::string toString() const { return ElementTraits::entriesText(counts_); }

private:
    static int wrapAdd(int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }

    InsertionOrderedMap<E, int, ElementHash<E>, ElementEqual<E>> counts_;
    int total_ = 0;
};

}  // namespace quorvane::foundation::collections
