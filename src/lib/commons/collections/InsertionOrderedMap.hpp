#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

namespace halvenot::lib::commons::collections {

/**
 * A hash map that iterates in insertion order and never moves its entries: references
 * to keys and values stay valid for the map's lifetime (entries are never removed).
 * Output that walks such a map does not depend on hash order.
 */
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class InsertionOrderedMap {
public:
    using Entry = std::pair<const K, V>;
    using iterator = typename std::deque<Entry>::iterator;
    using const_iterator = typename std::deque<Entry>::const_iterator;

    InsertionOrderedMap() = default;
    InsertionOrderedMap(const InsertionOrderedMap&) = delete;
    InsertionOrderedMap& operator=(const InsertionOrderedMap&) = delete;
    InsertionOrderedMap(InsertionOrderedMap&&) noexcept = default;
    InsertionOrderedMap& operator=(InsertionOrderedMap&&) noexcept = default;

    V* find(const K& key) {
        auto found = index_.find(std::cref(key));
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    const V* find(const K& key) const {
        auto found = index_.find(std::cref(key));
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    bool contains(const K& key) const { return find(key) != nullptr; }

    /** The value of the key; on first use `create()` makes it and it is stored. */
    template <class Factory>
    V& getOrCreate(const K& key, Factory&& create) {
        if (V* existing = find(key)) {
            return *existing;
        }
        entries_.emplace_back(key, create());
        index_.emplace(std::cref(entries_.back().first), entries_.size() - 1);
        return entries_.back().second;
    }

    V& getOrCreate(const K& key) {
        return getOrCreate(key, [] { return V(); });
    }

    /** Stores the value under the key, replacing an earlier value in place. */
    V& put(const K& key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        entries_.emplace_back(key, std::move(value));
        index_.emplace(std::cref(entries_.back().first), entries_.size() - 1);
        return entries_.back().second;
    }

    std::size_t size() const { return entries_.size(); }
    /** Removes every entry (the one removal there is; references to entries become invalid). */
    void clear() {
        index_.clear();
        entries_.clear();
    }
    bool empty() const { return entries_.empty(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    struct RefHash {
        std::size_t operator()(const std::reference_wrapper<const K>& key) const { return Hash{}(key.get()); }
    };
    struct RefEqual {
        bool operator()(const std::reference_wrapper<const K>& left, const std::reference_wrapper<const K>& right) const {
            return Equal{}(left.get(), right.get());
        }
    };

    std::deque<Entry> entries_;
    std::unordered_map<std::reference_wrapper<const K>, std::size_t, RefHash, RefEqual> index_;
};

}  // namespace halvenot::lib::commons::collections
