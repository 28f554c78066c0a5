#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/collections/ElementTraits.hpp"

namespace quorvane::foundation::collections {

/**
 * Two values. Either may be absent when its type can be (an optional or a pointer).
 * Equal when both firsts and both seconds are equal; hash h(first) + 1013 * h(second),
 * an absent element hashing to 1; text form "(first,second)".
 */
template <class S, class T>
class ImmutablePair {
public:
    ImmutablePair(S first, T second) : first_(std::move(first)), second_(std::move(second)) {}

    const S& getFirst() const { return first_; }
    const T& getSecond() const { return second_; }

    bool operator==(const ImmutablePair& other) const {
        return ElementTraits::equals(first_, other.first_) && ElementTraits::equals(second_, other.second_);
    }

    std::int32_t hashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(elementHash(first_)) +
                                         1013u * static_cast<std::uint32_t>(elementHash(second_)));
    }

    std::string toString() const {
        std::string text = "(";
        ElementTraits::appendText(text, first_);
        text += ',';
        ElementTraits::appendText(text, second_);
        return text + ")";
    }

    /**
     * By the firsts, then the seconds. Absent elements come first; comparable elements in
     * their natural order; others by their hashes.
     */
    int compareTo(const ImmutablePair& other) const {
        int byFirst = compareElements(first_, other.first_);
        return byFirst != 0 ? byFirst : compareElements(second_, other.second_);
    }

private:
    template <class U>
    static bool isAbsent(const U& value) {
        if constexpr (requires { static_cast<bool>(value); *value; } && !std::convertible_to<const U&, std::string_view> &&
                      !std::is_arithmetic_v<U>) {
            return !value;
        } else {
            return false;
        }
    }

    template <class U>
    static std::int32_t elementHash(const U& value) {
        return isAbsent(value) ? 1 : ElementTraits::hashCode(value);
    }

    template <class U>
    static int compareElements(const U& mine, const U& theirs) {
        bool mineAbsent = isAbsent(mine);
        bool theirsAbsent = isAbsent(theirs);
        if (mineAbsent || theirsAbsent) {
            return mineAbsent == theirsAbsent ? 0 : (mineAbsent ? -1 : 1);
        }
        if constexpr (std::totally_ordered<U>) {
            return mine < theirs ? -1 : (theirs < mine ? 1 : 0);
        } else {
            std::int32_t a = ElementTraits::hashCode(mine);
            std::int32_t b = ElementTraits::hashCode(theirs);
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }

    S first_;
    T second_;
};

}  // namespace quorvane::foundation::collections
