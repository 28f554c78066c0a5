#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <algorithm>

#include "foundation/collections/ElementTraits.hpp"
#include "foundation/collections/UnmodifiableCollection.hpp"
#include "foundation/collections/UnmodifiableSet.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::collections {

/**
 * A read-only view of a map owned elsewhere (or shared): lookups forward, changes are
 * refused with an UnsupportedOperationException, and its key, value and entry views
 * are read-only views in turn (the entries are the map's own entry objects). A null
 * map is an IllegalArgumentException "Underlying map may not be null!".
 */
template <class M>
class UnmodifiableMap {
public:
    using key_type = typename M::key_type;
    using mapped_type = typename M::mapped_type;
    using value_type = typename M::value_type;
    using const_iterator = typename M::const_iterator;

    static constexpr std::string_view TYPE_SIMPLE_NAME = "UnmodifiableMap";
    static constexpr std::string_view TYPE_NAMESPACE = "halvenot.lib.commons.collections";

    /** The keys (isKey) or the values of a map, as a view. */
    template <bool isKey>
    class PartView {
    public:
        using value_type = std::conditional_t<isKey, key_type, mapped_type>;
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = PartView::value_type;
            using difference_type = std::ptrdiff_t;
            using pointer = const value_type*;
            using reference = const value_type&;
            const_iterator() = default;
            explicit const_iterator(typename M::const_iterator at) : at_(at) {}
            reference operator*() const {
                if constexpr (isKey) {
                    return at_->first;
                } else {
                    return at_->second;
                }
            }
            const_iterator& operator++() {
                ++at_;
                return *this;
            }
            const_iterator operator++(int) {
                const_iterator old = *this;
                ++at_;
                return old;
            }
            bool operator==(const const_iterator& other) const { return at_ == other.at_; }

        private:
            typename M::const_iterator at_{};
        };

        explicit PartView(std::shared_ptr<const M> map) : map_(std::move(map)) {}
        std::size_t size() const { return map_->size(); }
        const_iterator begin() const { return const_iterator(map_->begin()); }
        const_iterator end() const { return const_iterator(map_->end()); }
        const_iterator find(const key_type& key) const
            requires isKey
        {
            return const_iterator(map_->find(key));
        }
        bool operator==(const PartView& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

    private:
        std::shared_ptr<const M> map_;
    };
    using KeyView = PartView<true>;
    using ValueView = PartView<false>;

    explicit UnmodifiableMap(const M* map)
        : map_(map == nullptr ? throw quorvane::foundation::errors::IllegalArgumentException(NULL_MESSAGE)
                              : std::shared_ptr<const M>(std::shared_ptr<const M>(), map)) {}
    explicit UnmodifiableMap(std::shared_ptr<const M> map)
        : map_(map == nullptr ? throw quorvane::foundation::errors::IllegalArgumentException(NULL_MESSAGE) : std::move(map)) {}

    std::size_t size() const { return map_->size(); }
    bool isEmpty() const { return map_->empty(); }
    bool empty() const { return map_->empty(); }
    bool containsKey(const key_type& key) const { return map_->find(key) != map_->end(); }
    /** The value of the key, or null when the key is absent. */
    const mapped_type* get(const key_type& key) const {
        auto found = map_->find(key);
        return found == map_->end() ? nullptr : &found->second;
    }

    const_iterator begin() const { return map_->begin(); }
    const_iterator end() const { return map_->end(); }

    UnmodifiableSet<KeyView> keySet() const { return UnmodifiableSet<KeyView>(std::make_shared<const KeyView>(map_)); }
    UnmodifiableCollection<ValueView> values() const {
        return UnmodifiableCollection<ValueView>(std::make_shared<const ValueView>(map_));
    }
    /** The entries (the map's own entry objects). */
    UnmodifiableSet<M> entrySet() const { return UnmodifiableSet<M>(map_); }

    template <class... Any>
    [[noreturn]] void put(Any&&...) const {
        refuse();
    }
    template <class... Any>
    [[noreturn]] void putAll(Any&&...) const {
        refuse();
    }
    template <class... Any>
    [[noreturn]] void remove(Any&&...) const {
        refuse();
    }
    [[noreturn]] void clear() const { refuse(); }

    std::string toString() const { return ElementTraits::toText(*map_); }
    std::int32_t hashCode() const { return ElementTraits::hashCode(*map_); }
    bool operator==(const UnmodifiableMap& other) const { return this == &other || *map_ == *other.map_; }
    bool operator==(const M& other) const { return *map_ == other; }

    const M& wrapped() const { return *map_; }

private:
    static constexpr const char* NULL_MESSAGE = "Underlying map may not be null!";
    [[noreturn]] static void refuse() { throw quorvane::foundation::errors::UnsupportedOperationException(); }

    std::shared_ptr<const M> map_;
};

}  // namespace quorvane::foundation::collections
