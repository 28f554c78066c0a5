#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvane::foundation::collections {

/**
 * A hash map that iterates in insertion order and never moves its entries: references
 * to keys and values stay valid for the map's lifetime (entries are never removed).
 * Output that walks such a map does not depend on hash order.
 *
 * The entries live in a deque; the index is one open-addressed array of (hash, position)
 * slots, so each key is stored once and an entry costs the index a few bytes rather
 * than a node. A map with text keys also answers lookups by string views, without
 * making a key first.
 *
 * A map with text keys keeps the text of its keys in blocks of its own and its entries
 * hold views of it: a key costs its bytes, not a string object plus a heap chunk. The
 * views stay valid as long as the map (also when it is moved), until clear().
 */
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class InsertionOrderedMap {
    static constexpr bool IS_TEXT_KEYED = std::is_same_v<K, std::string> && std::is_same_v<Hash, std::hash<std::string>> &&
                                          std::is_same_v<Equal, std::equal_to<std::string>>;

public:
    /** How an entry holds its key: a view of the map's own copy for text keys. */
    using StoredKey = std::conditional_t<IS_TEXT_KEYED, std::string_view, K>;
    using Entry = std::pair<const StoredKey, V>;
    using iterator = typename std::deque<Entry>::iterator;
    using const_iterator = typename std::deque<Entry>::const_iterator;

    InsertionOrderedMap() = default;
    InsertionOrderedMap(const InsertionOrderedMap&) = delete;
    InsertionOrderedMap& operator=(const InsertionOrderedMap&) = delete;
    InsertionOrderedMap(InsertionOrderedMap&&) noexcept = default;
    InsertionOrderedMap& operator=(InsertionOrderedMap&&) noexcept = default;

    /** The value of the key, or null; a map with text keys takes any text (a view, a literal). */
    template <class Q>
    V* find(const Q& key) {
        if constexpr (IS_TEXT_KEYED) {
            return findAs(std::string_view(key));
        } else {
            return findAs<K>(key);
        }
    }
    template <class Q>
    const V* find(const Q& key) const {
        return const_cast<InsertionOrderedMap*>(this)->find(key);
    }

    template <class Q>
    bool contains(const Q& key) const {
        return find(key) != nullptr;
    }

    /** The entry at the position in insertion order (below size()), without a lookup. */
    Entry& at(std::size_t position) { return entries_[position]; }
    const Entry& at(std::size_t position) const { return entries_[position]; }

    /** The value of the key; on first use `create()` makes it and it is stored (the key is copied only then). */
    template <class Q, class Factory>
    V& getOrCreate(const Q& key, Factory&& create) {
        if constexpr (IS_TEXT_KEYED) {
            return getOrCreateAs(std::string_view(key), std::forward<Factory>(create));
        } else {
            return getOrCreateAs<K>(key, std::forward<Factory>(create));
        }
    }
    template <class Q>
    V& getOrCreate(const Q& key) {
        return getOrCreate(key, [] { return V(); });
    }

    /** Stores the value under the key, replacing an earlier value in place. */
    V& put(const K& key, V value) {
        std::size_t hash = hashOf(key);
        if (V* existing = findHashed(key, hash)) {
            *existing = std::move(value);
            return *existing;
        }
        return insertHashed(key, hash, std::move(value));
    }

    std::size_t size() const { return entries_.size(); }
    /** Removes every entry (the one removal there is; references to entries become invalid). */
    void clear() {
        slots_.clear();
        entries_.clear();
        keyText_ = KeyText();
    }
    bool empty() const { return entries_.empty(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:

    /** A used slot holds the entry's position plus one; zero marks a free slot. */
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position;
    };

    template <class Q>
    static std::size_t hashOf(const Q& key) {
        if constexpr (IS_TEXT_KEYED) {
            // Equal to std::hash<std::string> of the same text.
            return std::hash<std::string_view>{}(std::string_view(key));
        } else {
            return Hash{}(key);
        }
    }

    template <class Q>
    static bool sameKey(const StoredKey& stored, const Q& key) {
        if constexpr (IS_TEXT_KEYED) {
            return std::string_view(stored) == std::string_view(key);
        } else {
            return Equal{}(stored, key);
        }
    }

    template <class Q>
    V* findAs(const Q& key) {
        return entries_.empty() ? nullptr : findHashed(key, hashOf(key));
    }

    template <class Q>
    V* findHashed(const Q& key, std::size_t hash) {
        if (slots_.empty()) {
            return nullptr;
        }
        auto shortHash = static_cast<std::uint32_t>(hash);
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.position == 0) {
                return nullptr;
            }
            if (slot.hash == shortHash) {
                Entry& entry = entries_[slot.position - 1];
                if (sameKey(entry.first, key)) {
                    return &entry.second;
                }
            }
        }
    }

    template <class Q, class Factory>
    V& getOrCreateAs(const Q& key, Factory&& create) {
        std::size_t hash = hashOf(key);
        if (V* existing = findHashed(key, hash)) {
            return *existing;
        }
        return insertHashed(key, hash, create());
    }

    template <class Q>
    V& insertHashed(const Q& key, std::size_t hash, V&& value) {
        if ((entries_.size() + 1) * 4 > slots_.size() * 3) {
            grow();
        }
        if constexpr (IS_TEXT_KEYED) {
            entries_.emplace_back(keyText_.keep(std::string_view(key)), std::move(value));
        } else {
            entries_.emplace_back(K(key), std::move(value));
        }
        place(static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(entries_.size()));
        return entries_.back().second;
    }

    void place(std::uint32_t shortHash, std::uint32_t position) {
        std::size_t mask = slots_.size() - 1;
        std::size_t i = shortHash & mask;
        while (slots_[i].position != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = Slot{shortHash, position};
    }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size(), Slot{0, 0});
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.position != 0) {
                place(slot.hash, slot.position);
            }
        }
    }

    /**
     * The text of the keys, packed into blocks that never move or shrink; a long key gets a
     * block of its own.
     */
    class KeyText {
    public:
        KeyText() = default;
        KeyText(KeyText&& other) noexcept { swap(other); }
        KeyText& operator=(KeyText&& other) noexcept {
            KeyText gone(std::move(other));
            swap(gone);
            return *this;
        }

        std::string_view keep(std::string_view text) {
            if (text.empty()) {
                return {};
            }
            if (text.size() > BLOCK_BYTES / 4) {
                // Its own block, so that the current one is not left part used.
                blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
                std::memcpy(blocks_.back().get(), text.data(), text.size());
                return {blocks_.back().get(), text.size()};
            }
            if (text.size() > left_) {
                blocks_.push_back(std::make_unique_for_overwrite<char[]>(BLOCK_BYTES));
                free_ = blocks_.back().get();
                left_ = BLOCK_BYTES;
            }
            char* kept = free_;
            std::memcpy(kept, text.data(), text.size());
            free_ += text.size();
            left_ -= text.size();
            return {kept, text.size()};
        }

    private:
        // Big enough that the unused end of a block is little, small enough for a small map.
        static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 14;

        void swap(KeyText& other) noexcept {
            blocks_.swap(other.blocks_);
            std::swap(free_, other.free_);
            std::swap(left_, other.left_);
        }

        std::vector<std::unique_ptr<char[]>> blocks_;
        char* free_ = nullptr;
        std::size_t left_ = 0;
    };

    std::deque<Entry> entries_;
    // Empty unless the keys are text.
    KeyText keyText_;
    // Size a power of two, at most three quarters used: the slots are small and probed in a row, so
    // a fuller array costs lookups little and each path a few bytes less.
    std::vector<Slot> slots_;
};

}  // namespace quorvane::foundation::collections
