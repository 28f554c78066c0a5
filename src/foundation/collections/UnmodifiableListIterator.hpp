#pragma once

#include <cstddef>

#include "foundation/collections/UnmodifiableIterator.hpp"

namespace quorvane::foundation::collections {

/** A list iterator that can only read: forward and backward, but set, add and remove are refused. */
template <class Iterator>
class UnmodifiableListIterator : public UnmodifiableIterator<Iterator> {
    using Base = UnmodifiableIterator<Iterator>;

public:
    UnmodifiableListIterator(Iterator begin, Iterator current, Iterator end)
        : Base(current, end), begin_(begin), index_(static_cast<std::size_t>(current - begin)) {}

    typename Base::reference next() {
        auto& element = Base::next();
        ++index_;
        return element;
    }
    bool hasPrevious() const { return this->current_ != begin_; }
    typename Base::reference previous() {
        if (this->current_ == begin_) {
            throw quorvane::foundation::errors::NoSuchElementException();
        }
        --index_;
        return *--this->current_;
    }
    std::size_t nextIndex() const { return index_; }
    /** -1 at the start. */
    std::ptrdiff_t previousIndex() const { return static_cast<std::ptrdiff_t>(index_) - 1; }

    template <class T>
    [[noreturn]] void set(const T&) {
        throw quorvane::foundation::errors::UnsupportedOperationException();
    }
    template <class T>
    [[noreturn]] void add(const T&) {
        throw quorvane::foundation::errors::UnsupportedOperationException();
    }

private:
    Iterator begin_;
    std::size_t index_;
};

}  // namespace quorvane::foundation::collections
