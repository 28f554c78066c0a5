#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <string_view>
#include <unordered_map>

#include "foundation/collections/MapBackedSetBase.hpp"

namespace quorvane::foundation::collections {

namespace detail {

struct IdentityHash {
    std::size_t operator()(const void* object) const { return std::hash<const void*>{}(object); }
};

}  // namespace detail

/**
 * A set of objects told apart by identity alone: it holds their addresses, so two
 * distinct objects with equal content are two elements, and null is allowed.
 */
template <class T>
class IdentityHashSet : public MapBackedSetBase<const T*, std::unordered_map<const T*, bool, detail::IdentityHash>> {
    using Base = MapBackedSetBase<const T*, std::unordered_map<const T*, bool, detail::IdentityHash>>;

public:
    static constexpr std::string_view TYPE_SIMPLE_NAME = "IdentityHashSet";
    static constexpr std::string_view TYPE_NAMESPACE = "halvenot.lib.commons.collections";

    IdentityHashSet() : Base({}) {}
    /** Sized for the expected number of elements. */
    explicit IdentityHashSet(std::size_t expectedSize) : Base(typename Base::Map(expectedSize)) {}
    /** Holding every element (address) of the collection, in its order. */
    template <class Range>
        requires(!std::is_same_v<Range, IdentityHashSet> && requires(const Range& r) {
            r.begin();
            r.end();
        })
    explicit IdentityHashSet(const Range& elements) : Base({}) {
        this->addAll(elements);
    }

    using Base::add;
    using Base::contains;
    using Base::remove;
    /** The object itself, by its address. */
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool add(const U& object) {
        return Base::add(&object);
    }
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool contains(const U& object) const {
        return Base::contains(&object);
    }
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool remove(const U& object) {
        return Base::remove(&object);
    }

    /** A shallow copy: the same element objects. */
    IdentityHashSet clone() const { return IdentityHashSet(*this); }
};

}  // namespace quorvane::foundation::collections
