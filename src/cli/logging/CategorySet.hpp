#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::cli::logging {

/** A set of constants of one enumeration, iterated in declaration order (a bit set over the ordinals). */
template <quorvane::foundation::reflect::NamedEnum E>
class CategorySet {
public:
    CategorySet() = default;
    CategorySet(std::initializer_list<E> categories) {
        for (E category : categories) {
            add(category);
        }
    }

    void add(E category) { bits_.set(index(category)); }
    void addAll(const CategorySet& other) { bits_ |= other.bits_; }
    bool contains(E category) const { return bits_.test(index(category)); }
    // Looks for a bit of the other set that is missing here. With ALL as bit 0 and OTHER as bit 1,
    // {OTHER} against {ALL, OTHER} leaves bit 0, giving false; an empty other set gives true.
    bool containsAll(const CategorySet& other) const { return (other.bits_ & ~bits_).none(); }
    bool isEmpty() const { return bits_.none(); }
    std::size_t size() const { return bits_.count(); }

    /** The members in declaration order. */
    std::vector<E> values() const {
        std::vector<E> members;
        for (E category : quorvane::foundation::reflect::enumValues<E>()) {
            if (contains(category)) {
                members.push_back(category);
            }
        }
        return members;
    }

    bool operator==(const CategorySet&) const = default;

private:
    // Constants must count up from 0 without gaps; set and test throw std::out_of_range for an
    // index beyond the last bit.
    static std::size_t index(E category) { return static_cast<std::size_t>(category); }

    std::bitset<quorvane::foundation::reflect::enumCount<E>()> bits_;
};

}  // namespace quorvane::cli::logging
