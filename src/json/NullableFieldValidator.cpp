#include "json/NullableFieldValidator.hpp"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

#include "foundation/text/StringUtils.hpp"
#include "foundation/text/ToStringHelpers.hpp"
#include "foundation/text/UnicodeUtils.hpp"
#include "json/JsonUtils.hpp"

namespace quorvane::json {

namespace {

using quorvane::foundation::reflect::ETypeKind;
using quorvane::foundation::reflect::TypeDescriptor;
using quorvane::foundation::reflect::ValueRef;

/**
 * Identity of an examined object: its address and its type. The type is part of it
 * because a record and its first member share an address, which a set of addresses
 * alone (IdentityHashSet) would take for one object.
 */
struct Identity {
    const void* address;
    const TypeDescriptor* type;
    bool operator==(const Identity&) const = default;
};

struct IdentityHash {
    std::size_t operator()(const Identity& identity) const {
        return std::hash<const void*>{}(identity.address) * 31 + std::hash<const void*>{}(identity.type);
    }
};

bool isOwnType(const TypeDescriptor& type) {
    if (!type.namespaceName) {
        return false;
    }
    std::string_view name = *type.namespaceName;
    return name.find("quorvane") != std::string_view::npos || name.find("halvenot") != std::string_view::npos;
}

bool isParameterised(const TypeDescriptor& type) {
    return type.kind == ETypeKind::COLLECTION || type.kind == ETypeKind::MAP || type.kind == ETypeKind::MULTI_MAP;
}

/** Whether examining the value can find anything: only values with fields can hold absent ones. */
void appendExaminable(std::deque<ValueRef>& found, ValueRef value) {
    if (value.isPresent() && value.type() != nullptr && value.type()->allFields != nullptr) {
        found.push_back(value);
    }
}

/** The text form in a message: quotes, backslashes and controls escaped, non-ASCII as UTF-16 escapes. */
std::string escaped(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    auto appendUnit = [&result](unsigned unit) {
        static constexpr char HEX[] = "0123456789ABCDEF";
        result += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            result.push_back(HEX[(unit >> shift) & 0xF]);
        }
    };
    for (std::size_t index = 0; index < text.size();) {
        char32_t c = quorvane::foundation::text::UnicodeUtils::decode(text, index);
        switch (c) {
            case U'"': result += "\\\""; break;
            case U'\\': result += "\\\\"; break;
            case U'\b': result += "\\b"; break;
            case U'\t': result += "\\t"; break;
            case U'\n': result += "\\n"; break;
            case U'\f': result += "\\f"; break;
            case U'\r': result += "\\r"; break;
            default:
                if (c < 0x20 || c > 0x7F) {
                    if (c >= 0x10000) {
                        appendUnit(0xD800 + ((c - 0x10000) >> 10));
                        appendUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
                    } else {
                        appendUnit(static_cast<unsigned>(c));
                    }
                } else {
                    result.push_back(static_cast<char>(c));
                }
        }
    }
    return result;
}

}  // namespace

std::string NullableFieldValidator::reflectiveTextOf(ValueRef object) {
    return quorvane::foundation::text::ToStringHelpers::toReflectiveStringHelper(object).toString();
}

void NullableFieldValidator::ensureAllFieldsNonNull(ValueRef object) {
    if (!object.isPresent()) {
        throw createNullObjectException(reflectiveTextOf(object), "whole object");
    }
    WorkList work;
    if (object.type()->isIterable()) {
        checkTopLevelIterableAndGetContainedFields(object, work);
    } else {
        work.push_back(object);
    }
    std::unordered_set<Identity, IdentityHash> visited;
    while (!work.empty()) {
        ValueRef next = work.front();
        work.pop_front();
        if (!visited.insert(Identity{next.address(), next.type()}).second) {
            continue;
        }
        checkObjectAndGetReferencedFields(next, work);
    }
}

void NullableFieldValidator::ensureAllFieldsNonNull(ValueRef object, std::string_view query) {
    if (quorvane::foundation::text::StringUtils::isEmpty(query)) {
        return;
    }
    try {
        ensureAllFieldsNonNull(object);
    } catch (const JsonSerializationException& e) {
        throw JsonSerializationException(e.getMessage().value_or("") + "\nQuery: " + std::string(query), e);
    }
}

void NullableFieldValidator::checkTopLevelIterableAndGetContainedFields(ValueRef iterable, WorkList& found) {
    iterable.type()->forEachElement(iterable.address(), [&](ValueRef element) {
        if (!element.isPresent()) {
            return;
        }
        if (element.type()->isIterable()) {
            checkTopLevelIterableAndGetContainedFields(element, found);
        } else {
            appendExaminable(found, element);
        }
    });
}

void NullableFieldValidator::checkObjectAndGetReferencedFields(ValueRef object, WorkList& found) {
    const TypeDescriptor* type = object.type();
    if (type == nullptr || type->allFields == nullptr) {
        return;
    }
    for (const FieldDescriptor& field : type->allFields()) {
        if (JsonUtils::isNotSerialized(field) || fieldMaySkipNullCheck(field)) {
            continue;
        }
        ValueRef value = field.getValue(object.address());
        if (!value.isPresent()) {
            throw createNullObjectException(reflectiveTextOf(object), "at field " + std::string(field.name));
        }
        const TypeDescriptor& valueType = *value.type();
        if (valueType.kind == ETypeKind::MULTI_MAP) {
            checkKeysAndValuesOfCollectionMap(value, found);
        } else if (valueType.isIterable()) {
            checkIterableAndGetContainedFields(value, field.name, !isElementTypeNullable(field), found);
            continue;
        } else if (valueType.kind == ETypeKind::MAP) {
            checkKeyAndValueOfMap(field, value, found);
            continue;
        }
        // A plain field value is followed only when its field is declared with an own type.
        if (isOwnType(field.getDeclaredType())) {
            appendExaminable(found, value);
        }
    }
}

void NullableFieldValidator::checkIterableAndGetContainedFields(ValueRef iterable, std::string_view fieldName,
                                                                bool elementsMustBePresent, WorkList& found) {
    const TypeDescriptor& type = *iterable.type();
    // Built-in values (the lines of a line set, numbers) are never absent and lead nowhere.
    if (type.firstTypeArgument != nullptr && type.firstTypeArgument()->isBuiltinValue()) {
        return;
    }
    type.forEachElement(iterable.address(), [&](ValueRef element) {
        if (!element.isPresent()) {
            if (elementsMustBePresent) {
                throw createNullObjectException(reflectiveTextOf(iterable), "at field " + std::string(fieldName));
            }
            return;
        }
        appendExaminable(found, element);
    });
}

void NullableFieldValidator::checkKeyAndValueOfMap(const FieldDescriptor& field, ValueRef map, WorkList& found) {
    const TypeDescriptor& type = *map.type();
    const std::string where = "at field " + std::string(field.name);
    // Keys first, then values, each as the collection a map hands them out in.
    std::vector<ValueRef> keys;
    std::vector<ValueRef> values;
    type.forEachEntry(map.address(), [&](ValueRef key, ValueRef value) {
        keys.push_back(key);
        values.push_back(value);
    });
    auto check = [&](const std::vector<ValueRef>& part, bool mustBePresent, std::string_view collectionName) {
        for (ValueRef element : part) {
            if (!element.isPresent()) {
                if (mustBePresent) {
                    throw createNullObjectException(collectionText(collectionName, part), where);
                }
                continue;
            }
            appendExaminable(found, element);
        }
    };
    check(keys, !isMapKeyTypeNullable(field), "KeySet");
    check(values, !isMapValueTypeNullable(field), "Values");
}

void NullableFieldValidator::checkKeysAndValuesOfCollectionMap(ValueRef multiMap, WorkList& found) {
    std::vector<ValueRef> collections;
    multiMap.type()->forEachEntry(multiMap.address(), [&](ValueRef key, ValueRef collection) {
        appendExaminable(found, key);
        collections.push_back(collection);
    });
    for (ValueRef collection : collections) {
        if (collection.isPresent() && collection.type()->forEachElement != nullptr) {
            collection.type()->forEachElement(collection.address(),
                                              [&](ValueRef element) { appendExaminable(found, element); });
        }
    }
}

bool NullableFieldValidator::fieldMaySkipNullCheck(const FieldDescriptor& field) {
    return field.getDeclaredType().isBuiltinValue() || field.nullable.onType ||
           field.name.find('$') != std::string_view::npos || field.modifiers.isGenerated;
}

bool NullableFieldValidator::isElementTypeNullable(const FieldDescriptor& field) {
    const TypeDescriptor& type = field.getDeclaredType();
    return (type.isArray() || isParameterised(type)) && field.nullable.onFirstTypeArgument;
}

bool NullableFieldValidator::isMapKeyTypeNullable(const FieldDescriptor& field) {
    return isParameterised(field.getDeclaredType()) && field.nullable.onFirstTypeArgument;
}

bool NullableFieldValidator::isMapValueTypeNullable(const FieldDescriptor& field) {
    return isParameterised(field.getDeclaredType()) && field.nullable.onSecondTypeArgument;
}

JsonSerializationException NullableFieldValidator::createNullObjectException(const std::string& resultingObject,
                                                                             std::string_view where) {
    return JsonSerializationException("The query contained input that would have been deserialized to null (" +
                                      std::string(where) + ").\nResulting object: " + escaped(resultingObject) +
                                      " - Missing @Nullable annotation?");
}

}  // namespace quorvane::json

namespace quorvane::json {

std::string NullableFieldValidator::collectionText(std::string_view name, const std::vector<ValueRef>& elements) {
    quorvane::foundation::text::ToStringHelper builder{std::string(name)};
    for (ValueRef element : elements) {
        builder.addValue(element);
    }
    return builder.toString();
}

}  // namespace quorvane::json
