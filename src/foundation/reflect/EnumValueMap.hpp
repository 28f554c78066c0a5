#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::foundation::reflect {

/** A prepared table from constant name to constant of one enumeration; exact, case-sensitive lookup. */
template <NamedEnum E>
class EnumValueMap {
public:
    EnumValueMap() {
        for (E value : enumValues<E>()) {
            nameToValues_.emplace(enumName(value), value);
        }
    }

    /** The constant of exactly this name, or none. */
    std::optional<E> valueOf(std::string_view name) const {
        auto found = nameToValues_.find(name);
        if (found == nameToValues_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    // The names are the enumeration's static texts, so views suffice.
    std::unordered_map<std::string_view, E> nameToValues_;
};

}  // namespace quorvane::foundation::reflect
