#pragma once

#include <cstddef>
#include <iterator>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::collections {

/** An iterator over a range that can only be read: remove() is refused. */
template <class Iterator>
class UnmodifiableIterator {
public:
    using value_type = typename std::iterator_traits<Iterator>::value_type;
    using reference = typename std::iterator_traits<Iterator>::reference;

    UnmodifiableIterator(Iterator current, Iterator end) : current_(current), end_(end) {}

    bool hasNext() const { return current_ != end_; }

    /** The next element; NoSuchElementException after the end. */
    reference next() {
        if (current_ == end_) {
            throw quorvane::foundation::errors::NoSuchElementException();
        }
        return *current_++;
    }

    [[noreturn]] void remove() { throw quorvane::foundation::errors::UnsupportedOperationException(); }

protected:
    Iterator current_;
    Iterator end_;
};

}  // namespace quorvane::foundation::collections
