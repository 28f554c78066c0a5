#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/functional/FunctionRef.hpp"
#include "foundation/reflect/RecordDescription.hpp"

namespace quorvane::foundation::reflect {

struct TypeDescriptor;

/** What kind of value a type holds, as reflection and the null-field check tell them apart. */
enum class ETypeKind {
    /** A built-in value type (integer, floating-point, boolean, character): never absent. */
    BUILTIN_VALUE,
    /** A built-in value that may be absent (a std::optional of one). */
    BOXED_VALUE,
    TEXT,
    ENUMERATION,
    RECORD,
    /** A fixed-size array; its simple name is the element's followed by "[]". */
    ARRAY,
    /** An iterable collection (lists, sets, line sets). */
    COLLECTION,
    MAP,
    /** A map from keys to collections (the multi-maps of the collections library). */
    MULTI_MAP,
    OTHER,
};

/**
 * A reference to a value of a described type: its address and its dynamic type. An
 * absent value (an empty optional or a null pointer) has no address. Values are
 * compared by identity through their addresses.
 */
class ValueRef {
public:
    constexpr ValueRef() = default;
    constexpr ValueRef(const void* address, const TypeDescriptor* type) : address_(address), type_(type) {}

    bool isPresent() const { return address_ != nullptr; }
    const void* address() const { return address_; }
    /** The dynamic type of a present value; the declared type (or none) of an absent one. */
    const TypeDescriptor* type() const { return type_; }

    template <class T>
    const T& as() const {
        return *static_cast<const T*>(address_);
    }

private:
    const void* address_ = nullptr;
    const TypeDescriptor* type_ = nullptr;
};

/** A field of a described type, with read access to its value in an object of that type. */
struct FieldDescriptor {
    std::string_view name;
    std::string_view jsonName;
    const TypeDescriptor& (*declaredType)();
    FieldModifiers modifiers;
    NullableMarks nullable;
    /** The value in an object whose address is given as the type this descriptor was listed for. */
    ValueRef (*read)(const void* object);

    const TypeDescriptor& getDeclaredType() const { return declaredType(); }
    ValueRef getValue(const void* object) const { return read(object); }
};

/**
 * The run-time description of a type. Records get theirs from their record description
 * (RecordDescription.hpp); library types from TypeDescriptors.hpp. Made once per type.
 */
struct TypeDescriptor {
    /** The type's own name without namespace; for an array the element's followed by "[]". */
    std::string_view simpleName;
    /** The dotted namespace; absent for arrays and built-in value types. */
    std::optional<std::string_view> namespaceName;
    ETypeKind kind = ETypeKind::OTHER;
    const TypeDescriptor* (*baseType)() = nullptr;
    /** Element type of an array or collection, key type of a map. */
    const TypeDescriptor* (*firstTypeArgument)() = nullptr;
    /** Value type of a map. */
    const TypeDescriptor* (*secondTypeArgument)() = nullptr;
    /** The fields the type itself declares, in declaration order. */
    std::span<const FieldDescriptor> (*declaredFields)() = nullptr;
    /** The declared fields, then those of each base: read access through this type. */
    std::span<const FieldDescriptor> (*allFields)() = nullptr;
    /** The value's own text form, for types that have one (texts, numbers, records with toString). */
    std::string (*textForm)(const void* value) = nullptr;
    /** The elements of an array or collection, in order (absent ones included). */
    void (*forEachElement)(const void* value, quorvane::foundation::functional::FunctionRef<void(ValueRef)> visit) = nullptr;
    /** The entries of a map or multi-map, in the map's order. */
    void (*forEachEntry)(const void* value, quorvane::foundation::functional::FunctionRef<void(ValueRef, ValueRef)> visit) = nullptr;

    /** Namespace and simple name joined by "."; the simple name alone without namespace. */
    std::string qualifiedName() const {
        if (!namespaceName || namespaceName->empty()) {
            return std::string(simpleName);
        }
        return std::string(*namespaceName) + "." + std::string(simpleName);
    }

    bool isArray() const { return kind == ETypeKind::ARRAY; }
    bool isIterable() const { return kind == ETypeKind::ARRAY || kind == ETypeKind::COLLECTION; }
    bool isBuiltinValue() const { return kind == ETypeKind::BUILTIN_VALUE; }
};

/** The namespace of the language's own types (texts, numbers, containers). */
inline constexpr std::string_view CORE_NAMESPACE = "std";

}  // namespace quorvane::foundation::reflect
