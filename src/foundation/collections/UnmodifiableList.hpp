#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "foundation/collections/UnmodifiableCollection.hpp"
#include "foundation/collections/UnmodifiableListIterator.hpp"

namespace quorvane::foundation::collections {

template <class L>
class ListSlice;

/**
 * A read-only view of a random-access list (std::vector, std::deque, ...): indexed reads
 * forward to the list; sub-lists and list iterators are read-only views as well.
 */
template <class L>
class UnmodifiableList : public UnmodifiableCollection<L> {
    using Base = UnmodifiableCollection<L>;

public:
    static constexpr std::string_view TYPE_SIMPLE_NAME = "UnmodifiableList";
    using const_reference = const typename L::value_type&;

    using Base::Base;

    /** The element at the index; IndexOutOfBoundsException outside the list. */
    const_reference get(std::size_t index) const {
        checkIndex(index, this->size());
        return (*this->c_)[index];
    }
    const_reference operator[](std::size_t index) const { return get(index); }

    /** The first position of an equal element, or -1. */
    std::ptrdiff_t indexOf(const typename L::value_type& element) const {
        std::size_t size = this->size();
        for (std::size_t i = 0; i < size; ++i) {
            if (ElementTraits::equals((*this->c_)[i], element)) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }
    /** The last position of an equal element, or -1. */
    std::ptrdiff_t lastIndexOf(const typename L::value_type& element) const {
        for (std::size_t i = this->size(); i > 0; --i) {
            if (ElementTraits::equals((*this->c_)[i - 1], element)) {
                return static_cast<std::ptrdiff_t>(i - 1);
            }
        }
        return -1;
    }

    UnmodifiableListIterator<typename L::const_iterator> listIterator(std::size_t index = 0) const {
        if (index > this->size()) {
            throw quorvane::foundation::errors::IndexOutOfBoundsException("Index: " + std::to_string(index) +
                                                   ", Size: " + std::to_string(this->size()));
        }
        auto begin = this->c_->begin();
        return {begin, begin + static_cast<std::ptrdiff_t>(index), this->c_->end()};
    }

    /** A read-only view of the positions from `from` up to, not including, `to`. */
    UnmodifiableList<ListSlice<L>> subList(std::size_t from, std::size_t to) const {
        std::size_t size = this->size();
        if (from > to || to > size) {
            throw quorvane::foundation::errors::IndexOutOfBoundsException("fromIndex: " + std::to_string(from) + ", toIndex: " +
                                                   std::to_string(to) + ", size: " + std::to_string(size));
        }
        return UnmodifiableList<ListSlice<L>>(std::make_shared<const ListSlice<L>>(this->c_, from, to));
    }

    template <class... Any>
    [[noreturn]] void set(Any&&...) const {
        Base::refuse();
    }

    std::int32_t hashCode() const { return ElementTraits::listHashCode(*this->c_); }

private:
    static void checkIndex(std::size_t index, std::size_t size) {
        if (index >= size) {
            throw quorvane::foundation::errors::IndexOutOfBoundsException("Index " + std::to_string(index) + " out of bounds for length " +
                                                   std::to_string(size));
        }
    }
};

/** A window [from, to) of a list, for sub-list views. */
template <class L>
class ListSlice {
public:
    using value_type = typename L::value_type;
    using const_iterator = typename L::const_iterator;

    ListSlice(std::shared_ptr<const L> list, std::size_t from, std::size_t to) : list_(std::move(list)), from_(from), to_(to) {}

    std::size_t size() const { return to_ - from_; }
    const_iterator begin() const { return list_->begin() + static_cast<std::ptrdiff_t>(from_); }
    const_iterator end() const { return list_->begin() + static_cast<std::ptrdiff_t>(to_); }
    const value_type& operator[](std::size_t index) const { return (*list_)[from_ + index]; }
    bool operator==(const ListSlice& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

private:
    std::shared_ptr<const L> list_;
    std::size_t from_;
    std::size_t to_;
};

}  // namespace quorvane::foundation::collections
