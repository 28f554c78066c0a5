#pragma once

#include "foundation/collections/UnmodifiableCollection.hpp"

namespace quorvane::foundation::collections {

/** A read-only view of a set; equal to any set of the same size whose elements it all contains. */
template <class S>
class UnmodifiableSet : public UnmodifiableCollection<S> {
    using Base = UnmodifiableCollection<S>;

public:
    static constexpr std::string_view TYPE_SIMPLE_NAME = "UnmodifiableSet";

    using Base::Base;

    std::int32_t hashCode() const { return ElementTraits::setHashCode(*this->c_); }

    template <class OtherSet>
    bool equalsSet(const OtherSet& other) const {
        if (static_cast<std::size_t>(other.size()) != this->size()) {
            return false;
        }
        for (const auto& element : other) {
            if (!this->contains(element)) {
                return false;
            }
        }
        return true;
    }
    bool operator==(const UnmodifiableSet& other) const { return this == &other || equalsSet(*other.c_); }
    bool operator==(const S& other) const { return equalsSet(other); }
};

}  // namespace quorvane::foundation::collections
