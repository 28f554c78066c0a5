#include "foundation/reflect/ReflectionUtils.hpp"

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::reflect {

std::vector<const FieldDescriptor*> ReflectionUtils::getAllFields(const TypeDescriptor& type) {
    std::vector<const FieldDescriptor*> fields;
    if (!type.namespaceName || *type.namespaceName == CORE_NAMESPACE || type.allFields == nullptr) {
        return fields;
    }
    for (const FieldDescriptor& field : type.allFields()) {
        fields.push_back(&field);
    }
    return fields;
}

bool ReflectionUtils::isIterable(const ValueRef& value) {
    return value.isPresent() && value.type() != nullptr && value.type()->isIterable();
}

std::vector<ValueRef> ReflectionUtils::asIterable(const ValueRef& value) {
    if (!value.isPresent()) {
        throw quorvane::foundation::errors::NullReferenceException();
    }
    if (!isIterable(value)) {
        std::string name = value.type() != nullptr ? value.type()->qualifiedName() : std::string("null");
        throw quorvane::foundation::errors::IllegalArgumentException("Array or Iterable expected, but was given " + name);
    }
    std::vector<ValueRef> elements;
    value.type()->forEachElement(value.address(), [&elements](ValueRef element) { elements.push_back(element); });
    return elements;
}

}  // namespace quorvane::foundation::reflect
