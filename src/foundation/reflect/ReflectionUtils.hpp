#pragma once

#include <vector>

#include "foundation/reflect/TypeDescriptor.hpp"

namespace quorvane::foundation::reflect {

/** Fields of described types and uniform access to the elements of arrays and collections. */
class ReflectionUtils {
public:
    ReflectionUtils() = delete;

    /**
     * The fields the type declares, then those of each base up the chain, each type's in
     * declaration order (static, transient and generated ones included). Types of the
     * language's own namespace and types without namespace contribute none.
     */
    static std::vector<const FieldDescriptor*> getAllFields(const TypeDescriptor& type);

    /** Whether the value is an array or an iterable collection. */
    static bool isIterable(const ValueRef& value);

    /**
     * The elements of an array or collection in order (absent ones included); an absent
     * value is a NullReferenceException, any other value an IllegalArgumentException
     * "Array or Iterable expected, but was given " and the type's qualified name.
     */
    static std::vector<ValueRef> asIterable(const ValueRef& value);
};

}  // namespace quorvane::foundation::reflect
