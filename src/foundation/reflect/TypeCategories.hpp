#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/reflect/EnumTraits.hpp"

/**
 * The categories of C++ types that reflection and the JSON codec tell apart. One place,
 * so that both treat a type the same way.
 */
namespace quorvane::foundation::reflect {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
struct IsFixedArray : std::false_type {};
template <class T, std::size_t N>
struct IsFixedArray<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsFixedArray<T[N]> : std::true_type {};

/** A value that may be absent and otherwise holds one T: optionals and owning pointers. */
template <class T>
concept Absentable = IsOptional<T>::value || IsSmartPointer<T>::value;

template <class T>
concept BuiltinValue = std::is_arithmetic_v<T>;

template <class T>
concept Text = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

template <class T>
concept NamedEnumeration = std::is_enum_v<T> && quorvane::foundation::reflect::NamedEnum<T>;

template <class T>
concept LineSet = std::is_same_v<T, quorvane::foundation::lines::CompactLines>;

template <class T>
concept FixedArray = IsFixedArray<T>::value;

/** Key-value containers: std::map, std::unordered_map and the like. */
template <class T>
concept MapLike = requires(const T& map) {
    typename T::key_type;
    typename T::mapped_type;
    map.begin();
    map.end();
} && !LineSet<T>;

/** Iterable containers of elements that are not maps, texts, arrays or line sets. */
template <class T>
concept SequenceLike = requires(const T& sequence) {
    typename T::value_type;
    sequence.begin();
    sequence.end();
    sequence.size();
} && !MapLike<T> && !Text<T> && !FixedArray<T> && !LineSet<T>;

template <class T>
concept HasToString = requires(const T& value) {
    { value.toString() } -> std::convertible_to<std::string>;
};

/** The element type of a fixed array. */
template <class T>
struct FixedArrayElement;
template <class T, std::size_t N>
struct FixedArrayElement<std::array<T, N>> {
    using type = T;
};
template <class T, std::size_t N>
struct FixedArrayElement<T[N]> {
    using type = T;
};

/** The held type of an absentable value. */
template <class T>
using AbsentableValue = std::remove_cvref_t<decltype(*std::declval<const T&>())>;

}  // namespace quorvane::foundation::reflect
