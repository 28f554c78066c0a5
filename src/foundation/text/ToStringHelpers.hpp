#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/reflect/TypeDescriptor.hpp"
#include "foundation/reflect/TypeDescriptors.hpp"

namespace quorvane::foundation::text {

/**
 * The text-form builder: a class name and entries (an optional name and a value). It
 * refers to the values; render it while they live. Renders as the class name, "{", the
 * entries separated by ", " (a named one as name "=" value), "}". A value renders as null
 * when absent, an array as "[" its elements "]", a collection as "[" "]" and a map as
 * "{" "}" of their elements, anything else by its own text form; a record without one by
 * its reflective text form.
 *
 * Object graphs may be cyclic (records that hold pointers to each other). While a builder
 * that describes an object renders, a value that is that same object (same address and
 * type), or one of the objects rendering around it, shows as BACK_REFERENCE_PREFIX, its type's
 * simple name and ">" instead of being rendered again, so the text stays finite. An object
 * reached twice without a cycle (shared, not enclosing) is rendered both times.
 */
class ToStringHelper {
public:
    explicit ToStringHelper(std::string className) : className_(std::move(className)) {}
    /** A builder for the object `subject`: a reference back to it renders as the back-reference marker. */
    ToStringHelper(std::string className, quorvane::foundation::reflect::ValueRef subject)
        : className_(std::move(className)), subject_(subject) {}

    static constexpr std::string_view BACK_REFERENCE_PREFIX = "<back-reference to ";

    ToStringHelper& add(std::string_view name, quorvane::foundation::reflect::ValueRef value);
    ToStringHelper& addValue(quorvane::foundation::reflect::ValueRef value);

    std::string toString() const;

    /** A value as the builder renders it. */
    static std::string renderValue(const quorvane::foundation::reflect::ValueRef& value);

private:
    struct Entry {
        std::optional<std::string> name;
        quorvane::foundation::reflect::ValueRef value;
    };

    std::string className_;
    quorvane::foundation::reflect::ValueRef subject_;
    std::vector<Entry> entries_;
};

/**
 * The reflective text form: the type's simple name, then the instance fields sorted by
 * name (UTF-16 code unit order, stable) as name=value, or the elements of an array or
 * collection; an absent object gives null{}. Example: Sample{count=3, name=a}.
 */
class ToStringHelpers {
public:
    ToStringHelpers() = delete;

    static ToStringHelper toReflectiveStringHelper(const quorvane::foundation::reflect::ValueRef& object);

    template <class T>
    static ToStringHelper toReflectiveStringHelper(const T& object) {
        return toReflectiveStringHelper(quorvane::foundation::reflect::valueRefOf(object));
    }

    /** The reflective text form itself. */
    template <class T>
    static std::string toReflectiveString(const T& object) {
        return toReflectiveStringHelper(object).toString();
    }

    /** Appends one named entry per instance field (own type's first, then bases'), sorted by name. */
    static ToStringHelper& addInstanceFields(ToStringHelper& builder, const quorvane::foundation::reflect::ValueRef& object);

    /** Appends one unnamed entry per element; a non-array is an IllegalArgumentException "Argument is not an array". */
    static ToStringHelper& addArrayElements(ToStringHelper& builder, const quorvane::foundation::reflect::ValueRef& array);

    /** The fields of the type and its bases, own first, without static and generated ones (transient ones kept). */
    static std::vector<const quorvane::foundation::reflect::FieldDescriptor*> getAllProperInstanceFields(
        const quorvane::foundation::reflect::ValueRef& object);
};

}  // namespace quorvane::foundation::text
