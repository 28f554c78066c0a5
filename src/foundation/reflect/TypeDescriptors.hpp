#pragma once

#include <charconv>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/reflect/RecordDescription.hpp"
#include "foundation/reflect/TypeCategories.hpp"
#include "foundation/reflect/TypeDescriptor.hpp"

/**
 * Run-time type descriptions derived from the record descriptions and from the C++
 * types of library values: typeDescriptor<T>() and valueRefOf(value).
 *
 * A type outside the cases below may name itself with the static members
 * TYPE_SIMPLE_NAME and TYPE_NAMESPACE (std::string_view).
 */
namespace quorvane::foundation::reflect {

template <class T>
const TypeDescriptor& typeDescriptor();

template <class T>
const TypeDescriptor& declaredTypeDescriptor();

template <class T>
ValueRef valueRefOf(const T& value);

namespace detail {

template <class T>
concept SelfNamed = requires {
    { T::TYPE_SIMPLE_NAME } -> std::convertible_to<std::string_view>;
    { T::TYPE_NAMESPACE } -> std::convertible_to<std::string_view>;
};

template <class T>
constexpr std::string_view builtinName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, char>) {
        return "char";
    } else if constexpr (std::is_floating_point_v<T>) {
        return sizeof(T) == sizeof(float) ? "float" : "double";
    } else if constexpr (sizeof(T) == 8) {
        return std::is_signed_v<T> ? "long" : "unsigned long";
    } else if constexpr (sizeof(T) == 2) {
        return std::is_signed_v<T> ? "short" : "unsigned short";
    } else if constexpr (sizeof(T) == 1) {
        return std::is_signed_v<T> ? "signed char" : "unsigned char";
    } else {
        return std::is_signed_v<T> ? "int" : "unsigned int";
    }
}

template <class T>
std::string builtinText(const void* value) {
    const T& number = *static_cast<const T*>(value);
    if constexpr (std::is_same_v<T, bool>) {
        return number ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, number);
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), number);
        std::string text(buffer, error == std::errc() ? end : buffer);
        if (text.find_first_of(".eEin") == std::string::npos) {
            text += ".0";
        }
        return text;
    } else {
        return std::to_string(number);
    }
}

template <class T>
constexpr std::string_view containerName() {
    if constexpr (SelfNamed<T>) {
        return T::TYPE_SIMPLE_NAME;
    } else if constexpr (LineSet<T>) {
        return "CompactLines";
    } else {
        return "container";
    }
}

template <class C>
struct StdContainerName {
    static constexpr std::string_view value = containerName<C>();
};
template <class... A>
struct StdContainerName<std::vector<A...>> {
    static constexpr std::string_view value = "vector";
};
template <class... A>
struct StdContainerName<std::list<A...>> {
    static constexpr std::string_view value = "list";
};
template <class... A>
struct StdContainerName<std::deque<A...>> {
    static constexpr std::string_view value = "deque";
};
template <class... A>
struct StdContainerName<std::set<A...>> {
    static constexpr std::string_view value = "set";
};
template <class... A>
struct StdContainerName<std::unordered_set<A...>> {
    static constexpr std::string_view value = "unordered_set";
};
template <class... A>
struct StdContainerName<std::map<A...>> {
    static constexpr std::string_view value = "map";
};
template <class... A>
struct StdContainerName<std::unordered_map<A...>> {
    static constexpr std::string_view value = "unordered_map";
};

template <class T>
constexpr std::optional<std::string_view> containerNamespace() {
    if constexpr (SelfNamed<T>) {
        return std::string_view(T::TYPE_NAMESPACE);
    } else if constexpr (LineSet<T>) {
        return std::string_view("halvenot.lib.commons.collections");
    } else {
        return CORE_NAMESPACE;
    }
}

template <class T>
constexpr auto descriptorOf() {
    return &typeDescriptor<T>;
}

template <class T>
constexpr auto declaredDescriptorOf() {
    return +[]() -> const TypeDescriptor* { return &declaredTypeDescriptor<T>(); };
}

template <class T, class F>
ValueRef readField(const void* object) {
    return valueRefOf(F::get(*static_cast<const T*>(object)));
}

template <class T, class F>
constexpr FieldDescriptor makeFieldDescriptor(const F& described) {
    return FieldDescriptor{described.fieldName,
                           described.jsonKey,
                           &declaredTypeDescriptor<typename F::Value>,
                           described.modifiers,
                           described.marks,
                           &readField<T, F>};
}

template <class T, class Tuple, std::size_t... I>
constexpr auto makeFieldDescriptors(const Tuple& fields, std::index_sequence<I...>) {
    return std::array<FieldDescriptor, sizeof...(I)>{
        makeFieldDescriptor<T, std::tuple_element_t<I, Tuple>>(std::get<I>(fields))...};
}

/** The declared fields of T (ownOnly) or all its fields, own first, read through T. */
template <class T, bool OwnOnly>
std::span<const FieldDescriptor> fieldSpan() {
    static constexpr auto& fields = []() -> const auto& {
        if constexpr (OwnOnly) {
            return DESCRIPTION<T>.fields;
        } else {
            return ALL_FIELDS_OWN_FIRST<T>;
        }
    }();
    using Tuple = std::remove_cvref_t<decltype(fields)>;
    static const auto descriptors =
        makeFieldDescriptors<T>(fields, std::make_index_sequence<std::tuple_size_v<Tuple>>());
    return std::span<const FieldDescriptor>(descriptors.data(), descriptors.size());
}

template <class T>
constexpr auto descriptorOfBase() -> const TypeDescriptor* (*)() {
    return +[]() -> const TypeDescriptor* { return &typeDescriptor<BaseOf<T>>(); };
}

/** A value's text inside another's: its bounded form where it has one (toShownString), else toString. */
template <class T>
std::string textFormOf(const void* value) {
    const T& typed = *static_cast<const T*>(value);
    if constexpr (requires { typed.toShownString(); }) {
        return typed.toShownString();
    } else {
        return typed.toString();
    }
}

template <class Element>
void forEachOf(const auto& container, quorvane::foundation::functional::FunctionRef<void(ValueRef)> visit) {
    for (const auto& element : container) {
        visit(valueRefOf(static_cast<const Element&>(element)));
    }
}

template <class T>
const TypeDescriptor& makeRecordDescriptor() {
    static const TypeDescriptor descriptor = [] {
        TypeDescriptor d;
        d.simpleName = DESCRIPTION<T>.simpleName;
        d.namespaceName = DESCRIPTION<T>.namespaceName;
        d.kind = ETypeKind::RECORD;
        if constexpr (!std::is_same_v<BaseOf<T>, void>) {
            d.baseType = descriptorOfBase<T>();
        }
        d.declaredFields = &fieldSpan<T, true>;
        d.allFields = &fieldSpan<T, false>;
        if constexpr (HasToString<T>) {
            d.textForm = &textFormOf<T>;
        }
        return d;
    }();
    return descriptor;
}

template <class T>
const TypeDescriptor& makeDescriptor() {
    if constexpr (DescribedRecord<T>) {
        return makeRecordDescriptor<T>();
    } else {
        static const TypeDescriptor descriptor = [] {
            TypeDescriptor d;
            if constexpr (BuiltinValue<T>) {
                d.simpleName = builtinName<T>();
                d.kind = ETypeKind::BUILTIN_VALUE;
                d.textForm = &builtinText<T>;
            } else if constexpr (Text<T>) {
                d.simpleName = "string";
                d.namespaceName = CORE_NAMESPACE;
                d.kind = ETypeKind::TEXT;
                d.textForm = [](const void* value) { return std::string(*static_cast<const T*>(value)); };
            } else if constexpr (NamedEnumeration<T>) {
                d.simpleName = quorvane::foundation::reflect::EnumTraits<T>::typeName;
                d.kind = ETypeKind::ENUMERATION;
                d.textForm = [](const void* value) { return std::string(quorvane::foundation::reflect::enumName(*static_cast<const T*>(value))); };
            } else if constexpr (FixedArray<T>) {
                using Element = typename FixedArrayElement<T>::type;
                static const std::string name = std::string(declaredTypeDescriptor<Element>().simpleName) + "[]";
                d.simpleName = name;
                d.kind = ETypeKind::ARRAY;
                d.firstTypeArgument = declaredDescriptorOf<Element>();
                d.forEachElement = [](const void* value, quorvane::foundation::functional::FunctionRef<void(ValueRef)> visit) {
                    forEachOf<Element>(*static_cast<const T*>(value), visit);
                };
            } else if constexpr (LineSet<T>) {
                d.simpleName = containerName<T>();
                d.namespaceName = containerNamespace<T>();
                d.kind = ETypeKind::COLLECTION;
                d.firstTypeArgument = declaredDescriptorOf<int>();
                d.textForm = &textFormOf<T>;
                d.forEachElement = [](const void* value, quorvane::foundation::functional::FunctionRef<void(ValueRef)> visit) {
                    for (int line : *static_cast<const T*>(value)) {
                        visit(ValueRef(&line, &typeDescriptor<int>()));
                    }
                };
            } else if constexpr (MapLike<T>) {
                d.simpleName = StdContainerName<T>::value;
                d.namespaceName = containerNamespace<T>();
                d.kind = requires(T& multiMap) { multiMap.getOrCreateCollection(std::declval<typename T::key_type>()); }
                             ? ETypeKind::MULTI_MAP
                             : ETypeKind::MAP;
                d.firstTypeArgument = declaredDescriptorOf<typename T::key_type>();
                d.secondTypeArgument = declaredDescriptorOf<typename T::mapped_type>();
                d.forEachEntry = [](const void* value, quorvane::foundation::functional::FunctionRef<void(ValueRef, ValueRef)> visit) {
                    for (const auto& [key, mapped] : *static_cast<const T*>(value)) {
                        visit(valueRefOf(key), valueRefOf(mapped));
                    }
                };
            } else if constexpr (SequenceLike<T>) {
                using Element = std::remove_cvref_t<typename T::value_type>;
                d.simpleName = StdContainerName<T>::value;
                d.namespaceName = containerNamespace<T>();
                d.kind = ETypeKind::COLLECTION;
                d.firstTypeArgument = declaredDescriptorOf<Element>();
                d.forEachElement = [](const void* value, quorvane::foundation::functional::FunctionRef<void(ValueRef)> visit) {
                    forEachOf<Element>(*static_cast<const T*>(value), visit);
                };
            } else if constexpr (SelfNamed<T>) {
                d.simpleName = T::TYPE_SIMPLE_NAME;
                d.namespaceName = std::string_view(T::TYPE_NAMESPACE);
                if constexpr (HasToString<T>) {
                    d.textForm = &textFormOf<T>;
                }
            } else {
                static_assert(sizeof(T) == 0, "no type description for this type");
            }
            return d;
        }();
        return descriptor;
    }
}

template <class T>
const TypeDescriptor& makeBoxedDescriptor() {
    static const TypeDescriptor descriptor = [] {
        TypeDescriptor d = typeDescriptor<T>();
        d.namespaceName = CORE_NAMESPACE;
        d.kind = ETypeKind::BOXED_VALUE;
        return d;
    }();
    return descriptor;
}

/** The most derived described subtype of a polymorphic value (the value's own type otherwise). */
template <class T>
ValueRef dynamicValueRef(const T& value) {
    if constexpr (IS_POLYMORPHIC_BASE<T> && std::is_polymorphic_v<T>) {
        ValueRef found;
        // One named step per subtype, called from a plain fold: clang 19's front end crashes on
        // a lambda that names the pack element only through decltype inside a fold.
        auto trySubtype = [&](auto subtype) {
            using S = typename decltype(subtype)::Type;
            if (found.isPresent()) {
                return;
            }
            if (const S* derived = dynamic_cast<const S*>(&value)) {
                found = dynamicValueRef<S>(*derived);
            }
        };
        std::apply([&](auto... subtypes) { (trySubtype(subtypes), ...); }, DESCRIPTION<T>.subtypes);
        if (found.isPresent()) {
            return found;
        }
    }
    return ValueRef(&value, &typeDescriptor<T>());
}

}  // namespace detail

/** The description of exactly the type T (optionals and pointers are not unwrapped). */
template <class T>
const TypeDescriptor& typeDescriptor() {
    return detail::makeDescriptor<std::remove_cv_t<T>>();
}

/**
 * The declared type of a field or element of type T: optionals and pointers stand for the
 * type they hold; an optional built-in value is a boxed value (it may be absent).
 */
template <class T>
const TypeDescriptor& declaredTypeDescriptor() {
    using U = std::remove_cv_t<T>;
    if constexpr (IsOptional<U>::value) {
        using Held = typename U::value_type;
        if constexpr (BuiltinValue<Held>) {
            return detail::makeBoxedDescriptor<Held>();
        } else {
            return declaredTypeDescriptor<Held>();
        }
    } else if constexpr (IsSmartPointer<U>::value) {
        return declaredTypeDescriptor<typename U::element_type>();
    } else {
        return typeDescriptor<U>();
    }
}

/** A reference to the value; an empty optional or a null pointer gives an absent reference. */
template <class T>
ValueRef valueRefOf(const T& value) {
    if constexpr (IsOptional<T>::value || IsSmartPointer<T>::value) {
        if (!value) {
            return ValueRef(nullptr, &declaredTypeDescriptor<T>());
        }
        return valueRefOf(*value);
    } else {
        return detail::dynamicValueRef(value);
    }
}

}  // namespace quorvane::foundation::reflect
