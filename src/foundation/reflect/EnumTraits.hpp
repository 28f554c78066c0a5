#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::reflect {

/**
 * Names of the constants of an enumeration, in declaration order. Every enumeration of
 * the tool specialises it next to its declaration:
 *
 *   template <> struct EnumTraits<ELineCoverage> {
 *       static constexpr std::string_view typeName = "ELineCoverage";
 *       static constexpr std::array<std::string_view, 3> names = {"NOT_COVERED", ...};
 *   };
 *
 * The enumeration's values must be 0 .. N-1 in declaration order.
 */
template <class E>
struct EnumTraits;

template <class E>
concept NamedEnum = requires {
    EnumTraits<E>::typeName;
    EnumTraits<E>::names;
};

template <NamedEnum E>
constexpr std::size_t enumCount() {
    return EnumTraits<E>::names.size();
}

template <NamedEnum E>
constexpr int ordinal(E value) {
    return static_cast<int>(value);
}

template <NamedEnum E>
constexpr std::string_view enumName(E value) {
    return EnumTraits<E>::names[static_cast<std::size_t>(value)];
}

/** The constants in declaration order. */
template <NamedEnum E>
constexpr std::array<E, EnumTraits<E>::names.size()> enumValues() {
    std::array<E, EnumTraits<E>::names.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<E>(i);
    }
    return values;
}

/** The constant of exactly this name, or none. */
template <NamedEnum E>
constexpr std::optional<E> findEnumByName(std::string_view name) {
    for (std::size_t i = 0; i < EnumTraits<E>::names.size(); ++i) {
        if (EnumTraits<E>::names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

/** The constant of exactly this name; an IllegalArgumentException naming the type and text otherwise. */
template <NamedEnum E>
E enumValueOf(std::string_view name) {
    if (auto value = findEnumByName<E>(name)) {
        return *value;
    }
    throw quorvane::foundation::errors::IllegalArgumentException("No enum constant " + std::string(EnumTraits<E>::typeName) + "." +
                                          std::string(name));
}

}  // namespace quorvane::foundation::reflect
