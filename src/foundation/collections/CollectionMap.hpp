#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "foundation/collections/ElementTraits.hpp"
#include "foundation/collections/UnmodifiableMap.hpp"
#include "foundation/collections/UnmodifiableSet.hpp"

namespace quorvane::foundation::collections {

/**
 * A multi-map: each key maps to a collection of values, made on the key's first use by
 * createNewCollection(). A key is present exactly when it has a collection (possibly
 * empty); the collections handed out are the live stored ones. The inner map is a hash
 * map: its order is not defined. Keys are compared by ElementTraits.
 */
template <class K, class V, class C>
class CollectionMap {
public:
    using Map = std::unordered_map<K, C, ElementHash<K>, ElementEqual<K>>;
    using key_type = K;
    using mapped_type = C;
    using value_type = typename Map::value_type;
    using const_iterator = typename Map::const_iterator;
    using iterator = typename Map::iterator;

    static constexpr std::string_view TYPE_NAMESPACE = "halvenot.lib.commons.collections";

    virtual ~CollectionMap() = default;

    /** Adds the value to the key's collection (made on first use). */
    void add(const K& key, V value) { insertInto(getOrCreateCollection(key), std::move(value)); }

    /** Adds the values to the key's collection, made even when there are none; answers whether it changed. */
    template <class Values>
    bool addAll(const K& key, const Values& values) {
        C& collection = getOrCreateCollection(key);
        bool changed = false;
        for (const auto& value : values) {
            changed = insertInto(collection, value) || changed;
        }
        return changed;
    }

    /**
     * Adds every entry of the map in its order; an entry whose collection is absent (an
     * empty optional or a null pointer) is skipped and its key not created.
     */
    template <class OtherMap>
    void addAll(const OtherMap& map) {
        for (const auto& [key, values] : map) {
            if constexpr (requires { static_cast<bool>(values); *values; }) {
                if (values) {
                    addAll(key, *values);
                }
            } else {
                addAll(key, values);
            }
        }
    }

    /** The key's live collection, or null when the key is absent. */
    C* getCollection(const K& key) {
        auto found = map_.find(key);
        return found == map_.end() ? nullptr : &found->second;
    }
    const C* getCollection(const K& key) const {
        auto found = map_.find(key);
        return found == map_.end() ? nullptr : &found->second;
    }

    /** The key's live collection, made and stored first when there is none. */
    C& getOrCreateCollection(const K& key) {
        auto found = map_.find(key);
        if (found != map_.end()) {
            return found->second;
        }
        return map_.emplace(key, createNewCollection()).first->second;
    }

    /** A read-only live view of the keys. */
    UnmodifiableSet<typename UnmodifiableMap<Map>::KeyView> getKeys() const {
        return UnmodifiableMap<Map>(&map_).keySet();
    }

    /** A new collection holding the values of all keys, the keys' collections one after the other. */
    C getValues() const {
        C values = createNewCollection();
        for (const auto& [key, collection] : map_) {
            for (const auto& value : collection) {
                insertInto(values, value);
            }
        }
        return values;
    }

    /** The live entries (key and stored collection). */
    Map& entrySet() { return map_; }
    const Map& entrySet() const { return map_; }

    iterator begin() { return map_.begin(); }
    iterator end() { return map_.end(); }
    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    std::size_t size() const { return map_.size(); }
    bool isEmpty() const { return map_.empty(); }

    /** Equal to any multi-map with the same keys whose collections are equal by their own rule. */
    template <class OV, class OC>
    bool equals(const CollectionMap<K, OV, OC>& other) const {
        if (map_.size() != other.entrySet().size()) {
            return false;
        }
        for (const auto& [key, collection] : map_) {
            const OC* theirs = other.getCollection(key);
            if (theirs == nullptr || !collectionsEqual(collection, *theirs)) {
                return false;
            }
        }
        return true;
    }
    template <class OV, class OC>
    bool operator==(const CollectionMap<K, OV, OC>& other) const {
        return equals(other);
    }

    /** The sum over the keys of (key hash XOR collection hash). */
    std::int32_t hashCode() const {
        std::uint32_t hash = 0;
        for (const auto& [key, collection] : map_) {
            hash += static_cast<std::uint32_t>(ElementTraits::hashCode(key) ^ collectionHash(collection));
        }
        return static_cast<std::int32_t>(hash);
    }

    /** "{key=[values], ...}" in the inner map's order. */
    std::string toString() const { return ElementTraits::entriesText(map_); }

protected:
    CollectionMap() = default;
    CollectionMap(const CollectionMap&) = default;
    CollectionMap(CollectionMap&&) noexcept = default;
    CollectionMap& operator=(const CollectionMap&) = default;
    CollectionMap& operator=(CollectionMap&&) noexcept = default;

    virtual C createNewCollection() const = 0;

    /** Whether the collection keeps its values in order (a list) or as a set. */
    static constexpr bool IS_SET = requires(const C& collection) { collection.find(std::declval<V>()); };

private:
    template <class Value>
    static bool insertInto(C& collection, Value&& value) {
        if constexpr (IS_SET) {
            return collection.insert(std::forward<Value>(value)).second;
        } else {
            collection.push_back(std::forward<Value>(value));
            return true;
        }
    }

    static std::int32_t collectionHash(const C& collection) {
        return IS_SET ? ElementTraits::setHashCode(collection) : ElementTraits::listHashCode(collection);
    }

    template <class OC>
    static bool collectionsEqual(const C& mine, const OC& theirs) {
        constexpr bool THEIRS_IS_SET = requires { theirs.find(std::declval<typename OC::value_type>()); };
        if constexpr (IS_SET != THEIRS_IS_SET) {
            return false;  // a list never equals a set
        } else if constexpr (IS_SET) {
            if (mine.size() != theirs.size()) {
                return false;
            }
            for (const auto& value : theirs) {
                if (mine.find(value) == mine.end()) {
                    return false;
                }
            }
            return true;
        } else {
            return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                              [](const auto& a, const auto& b) { return ElementTraits::equals(a, b); });
        }
    }

    Map map_;
};

}  // namespace quorvane::foundation::collections
