#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/collections/ElementTraits.hpp"
#include "foundation/collections/UnmodifiableIterator.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::collections {

/**
 * A read-only view of a collection that someone else owns (or that the view owns when
 * made from a shared pointer): every query is answered from the collection, so later
 * changes show through; every change is refused with an UnsupportedOperationException
 * without message. Made from a null collection it is an IllegalArgumentException
 * "Underlying collection may not be null!". Its text form and hash are the collection's.
 */
template <class C>
class UnmodifiableCollection {
public:
    using value_type = typename C::value_type;
    using const_iterator = typename C::const_iterator;
    using size_type = std::size_t;

    static constexpr std::string_view TYPE_SIMPLE_NAME = "UnmodifiableCollection";
    static constexpr std::string_view TYPE_NAMESPACE = "halvenot.lib.commons.collections";

    /** A view of a collection owned elsewhere. */
    explicit UnmodifiableCollection(const C* collection)
        : c_(collection == nullptr ? throw quorvane::foundation::errors::IllegalArgumentException(NULL_MESSAGE)
                                   : std::shared_ptr<const C>(std::shared_ptr<const C>(), collection)) {}
    /** A view that shares the ownership of the collection. */
    explicit UnmodifiableCollection(std::shared_ptr<const C> collection)
        : c_(collection == nullptr ? throw quorvane::foundation::errors::IllegalArgumentException(NULL_MESSAGE) : std::move(collection)) {}

    std::size_t size() const { return static_cast<std::size_t>(c_->size()); }
    bool isEmpty() const { return c_->begin() == c_->end(); }
    bool empty() const { return isEmpty(); }

    bool contains(const value_type& element) const {
        if constexpr (requires { c_->find(element); }) {
            return c_->find(element) != c_->end();
        } else {
            return std::any_of(c_->begin(), c_->end(),
                               [&](const auto& candidate) { return ElementTraits::equals(candidate, element); });
        }
    }
    template <class Range>
    bool containsAll(const Range& elements) const {
        return std::all_of(std::begin(elements), std::end(elements), [&](const auto& e) { return contains(e); });
    }

    const_iterator begin() const { return c_->begin(); }
    const_iterator end() const { return c_->end(); }
    UnmodifiableIterator<const_iterator> iterator() const { return {c_->begin(), c_->end()}; }

    /** The elements in iteration order, copied. */
    std::vector<value_type> toArray() const { return std::vector<value_type>(c_->begin(), c_->end()); }

    template <class... Any>
    [[noreturn]] bool add(Any&&...) const {
        refuse();
    }
    template <class... Any>
    [[noreturn]] bool addAll(Any&&...) const {
        refuse();
    }
    template <class... Any>
    [[noreturn]] bool remove(Any&&...) const {
        refuse();
    }
    template <class... Any>
    [[noreturn]] bool removeAll(Any&&...) const {
        refuse();
    }
    template <class... Any>
    [[noreturn]] bool retainAll(Any&&...) const {
        refuse();
    }
    [[noreturn]] void clear() const { refuse(); }

    std::string toString() const { return ElementTraits::toText(*c_); }
    std::int32_t hashCode() const { return ElementTraits::hashCode(*c_); }

    /** Equal to the collection it wraps and to any view over an equal one. */
    bool operator==(const UnmodifiableCollection& other) const { return this == &other || *c_ == *other.c_; }
    bool operator==(const C& other) const { return *c_ == other; }

    /** The wrapped collection. */
    const C& wrapped() const { return *c_; }

protected:
    static constexpr const char* NULL_MESSAGE = "Underlying collection may not be null!";

    [[noreturn]] static void refuse() { throw quorvane::foundation::errors::UnsupportedOperationException(); }

    std::shared_ptr<const C> c_;
};

}  // namespace quorvane::foundation::collections
