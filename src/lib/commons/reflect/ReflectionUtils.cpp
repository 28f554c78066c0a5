/*
 * Answers questions about described types and values through the function pointers in their
 * TypeDescriptor, so nothing here depends on a concrete C++ type. asIterable lets isIterable rule
 * out the kinds that have no element visitor before it calls forEachElement.
 */
#include "lib/commons/reflect/ReflectionUtils.hpp"

#include "lib/commons/error/Exceptions.hpp"

namespace halvenot::lib::commons::reflect {

std::vector<const FieldDescriptor*> ReflectionUtils::getAllFields(const TypeDescriptor& type) {
    std::vector<const FieldDescriptor*> fields;
    if (!type.namespaceName || *type.namespaceName == CORE_NAMESPACE || type.allFields == nullptr) {
        return fields;
    }
    for (const FieldDescriptor& field : type.allFields()) {
        // The pointers outlive this call because the span views a function-local static array,
        // built once per type in fieldSpan.
        fields.push_back(&field);
    }
    return fields;
}

bool ReflectionUtils::isIterable(const ValueRef& value) {
    return value.isPresent() && value.type() != nullptr && value.type()->isIterable();
}

std::vector<ValueRef> ReflectionUtils::asIterable(const ValueRef& value) {
    if (!value.isPresent()) {
        throw error::NullReferenceException();
    }
    if (!isIterable(value)) {
        // A present value may still carry no type, hence the literal "null" as its name.
        std::string name = value.type() != nullptr ? value.type()->qualifiedName() : std::string("null");
        throw error::IllegalArgumentException("Array or Iterable expected, but was given " + name);
    }
    std::vector<ValueRef> elements;
    value.type()->forEachElement(value.address(), [&elements](ValueRef element) { elements.push_back(element); });
    return elements;
}

}  // namespace halvenot::lib::commons::reflect
