#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/ElementTraits.hpp"
#include "foundation/collections/UnmodifiableMap.hpp"

namespace quorvane::foundation::collections {

/**
 * A set whose elements are the keys of a map it is given; every value is one shared
 * marker. Equality, hash and text form follow the general set rules (ElementTraits).
 */
template <class E, class MapType>
class MapBackedSetBase {
public:
    using Map = MapType;
    using value_type = E;
    using const_iterator = typename UnmodifiableMap<Map>::KeyView::const_iterator;

    explicit MapBackedSetBase(Map map) : map_(std::move(map)) {}
    virtual ~MapBackedSetBase() = default;

    /** Answers whether the element was not there before. */
    bool add(const E& element) { return map_.emplace(element, MARKER).second; }
    bool contains(const E& element) const { return map_.find(element) != map_.end(); }
    /** Answers whether the element was there. */
    bool remove(const E& element) { return map_.erase(element) > 0; }
    void clear() { map_.clear(); }
    bool isEmpty() const { return map_.empty(); }
    bool empty() const { return map_.empty(); }
    std::size_t size() const { return map_.size(); }

    template <class Range>
    bool addAll(const Range& elements) {
        bool changed = false;
        for (const auto& element : elements) {
            changed = add(element) || changed;
        }
        return changed;
    }
    template <class Range>
    bool containsAll(const Range& elements) const {
        for (const auto& element : elements) {
            if (!contains(element)) {
                return false;
            }
        }
        return true;
    }
    template <class Range>
    bool removeAll(const Range& elements) {
        bool changed = false;
        for (const auto& element : elements) {
            changed = remove(element) || changed;
        }
        return changed;
    }
    template <class Range>
    bool retainAll(const Range& elements) {
        std::vector<E> dropped;
        for (const auto& [element, marker] : map_) {
            bool kept = false;
            for (const auto& candidate : elements) {
                kept = kept || candidate == element;
            }
            if (!kept) {
                dropped.push_back(element);
            }
        }
        return removeAll(dropped);
    }

    const_iterator begin() const { return const_iterator(map_.begin()); }
    const_iterator end() const { return const_iterator(map_.end()); }
    std::vector<E> toArray() const { return std::vector<E>(begin(), end()); }

    /** A set of the same size whose every element this set contains. */
    template <class OtherSet>
    bool equals(const OtherSet& other) const {
        return static_cast<std::size_t>(other.size()) == size() && containsAll(other);
    }
    std::int32_t hashCode() const { return ElementTraits::setHashCode(*this); }
    std::string toString() const { return ElementTraits::sequenceText(*this); }

protected:
    static constexpr bool MARKER = true;
    Map map_;
};

}  // namespace quorvane::foundation::collections
