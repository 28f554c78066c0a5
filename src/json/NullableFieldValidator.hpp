#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/reflect/TypeDescriptors.hpp"
#include "json/JsonSerializationException.hpp"

namespace quorvane::json {

/**
 * Rejects absent values that a read left where the record descriptions do not allow
 * them: a field not marked nullable, an element of a list or array whose element type
 * is not, a key or value of a map whose key or value type is not.
 *
 * The walk is breadth first over the object graph, from the checked object: every
 * field of a record (its own type's first, then each base's), the elements of lists
 * and arrays, the keys and then the values of maps, and a field's record value when
 * the field is declared with one of the system's own types (namespace containing
 * "quorvane" or "halvenot"). A field marked nullable is neither checked nor followed.
 * Each object is examined once (objects are told apart by identity), so shared and
 * cyclic graphs end. The first absent value met fails with a JsonSerializationException
 * that names the place and shows the object holding it in its reflective text form.
 */
class NullableFieldValidator {
public:
    NullableFieldValidator() = delete;

    using ValueRef = quorvane::foundation::reflect::ValueRef;

    /** Checks the whole graph reachable from the object; returns it. */
    template <class T>
    static const T& ensureAllFieldsNonNull(const T& object) {
        ensureAllFieldsNonNull(quorvane::foundation::reflect::valueRefOf(object));
        return object;
    }

    /**
     * The same for an object read from `query`: a blank query (empty or white space)
     * skips the check; otherwise a failure gets the query appended ("\nQuery: ").
     */
    template <class T>
    static const T& ensureAllFieldsNonNull(const T& object, std::string_view query) {
        ensureAllFieldsNonNull(quorvane::foundation::reflect::valueRefOf(object), query);
        return object;
    }

    static void ensureAllFieldsNonNull(ValueRef object);
    static void ensureAllFieldsNonNull(ValueRef object, std::string_view query);

private:
    using FieldDescriptor = quorvane::foundation::reflect::FieldDescriptor;
    using WorkList = std::deque<ValueRef>;

    /** The elements of a top-level array or collection, nested ones flattened, absent ones skipped. */
    static void checkTopLevelIterableAndGetContainedFields(ValueRef iterable, WorkList& found);
    /** Checks the fields of one object and appends what they lead to. */
    static void checkObjectAndGetReferencedFields(ValueRef object, WorkList& found);
    static void checkIterableAndGetContainedFields(ValueRef iterable, std::string_view fieldName,
                                                   bool elementsMustBePresent, WorkList& found);
    static void checkKeyAndValueOfMap(const FieldDescriptor& field, ValueRef map, WorkList& found);
    static void checkKeysAndValuesOfCollectionMap(ValueRef multiMap, WorkList& found);
    static bool fieldMaySkipNullCheck(const FieldDescriptor& field);
    static bool isElementTypeNullable(const FieldDescriptor& field);
    static bool isMapKeyTypeNullable(const FieldDescriptor& field);
    static bool isMapValueTypeNullable(const FieldDescriptor& field);
    /** The failure for an absent value; `resultingObject` is the text form of the object holding it. */
    static JsonSerializationException createNullObjectException(const std::string& resultingObject,
                                                                std::string_view where);
    /** The reflective text form of an object (null{} for an absent one). */
    static std::string reflectiveTextOf(ValueRef object);
    /** The text form of a map's key or value collection, which is no object of its own here. */
    static std::string collectionText(std::string_view name, const std::vector<ValueRef>& elements);
};

}  // namespace quorvane::json
