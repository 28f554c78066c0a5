#pragma once

#include "foundation/collections/ImmutablePair.hpp"

namespace quorvane::foundation::collections {

/** An ImmutablePair that can be copied with clone(). */
template <class S, class T>
class Pair : public ImmutablePair<S, T> {
public:
    using ImmutablePair<S, T>::ImmutablePair;

    /** A new pair holding the same two values (pointers stay shared: a shallow copy). */
    Pair clone() const { return Pair(this->getFirst(), this->getSecond()); }
};

}  // namespace quorvane::foundation::collections
