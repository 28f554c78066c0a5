#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/functional/FunctionWithException.hpp"
#include "foundation/reflect/TypeDescriptor.hpp"
#include "json/JsonMapper.hpp"
#include "json/JsonSerializationException.hpp"
#include "json/NullableFieldValidator.hpp"
#include "json/SerializationViews.hpp"

namespace quorvane::json {

/**
 * The shared JSON conventions: every record is written and read through its record
 * description (foundation/reflect/RecordDescription.hpp explains how to describe
 * one), never by hand. Fields are bound whatever their access; absent values are never
 * written; unknown input members are skipped; enumerations are written by name and
 * read regardless of case; line sets without a form of their own are number arrays;
 * output is compact. Reading also accepts comments, single quotes, unquoted member
 * names and one trailing comma; what is written is strict JSON.
 *
 * Failures while reading are JsonSerializationException: "Input was invalid JSON." with
 * the codec's description of the problem as the bracketed cause part, or "Trouble
 * during JSON processing: " and the message of any other failure (a failing input
 * stream). Errors (AssertionError, e.g. a malformed range text) pass unchanged.
 *
 * RapidJSON is included only through json/RapidJson.hpp.
 */
class JsonUtils {
public:
    JsonUtils() = delete;

    /** A failure of the codec while writing; its message is the cause's text form. */
    HALVENOT_THROWABLE_TYPE(JsonSerializationRuntimeException, quorvane::foundation::errors::RuntimeException);

    /** The shared mapper, made on first use and never changed. */
    static const JsonMapper& getObjectMapper();

    /** The first JSON value of the text as a T; the JSON literal null gives none. */
    template <class T>
    static std::optional<T> deserializeFromJson(std::string_view text) {
        return safeConvert([&](const JsonMapper& mapper) { return mapper.readValue<T>(text); });
    }

    /** The first JSON value of the stream as a T; nothing after it is read. */
    template <class T>
    static std::optional<T> deserializeFromJson(JsonInputSource& reader) {
        return safeConvert([&](const JsonMapper& mapper) { return mapper.readValue<T>(reader); });
    }

    /**
     * deserializeFromJson, then the null-field check of the whole result with the text as
     * its query (NullableFieldValidator); the JSON literal null fails the check.
     */
    template <class T>
    static std::optional<T> deserializeFromJsonWithNullCheck(std::string_view text) {
        std::optional<T> value = deserializeFromJson<T>(text);
        NullableFieldValidator::ensureAllFieldsNonNull(value, text);
        return value;
    }

    /** Runs the function with the shared mapper, translating its failures (see the class comment). */
    template <class Function>
    static auto safeConvert(Function&& function) {
        return safeConvert(std::forward<Function>(function), getObjectMapper());
    }

    template <class Function>
    static auto safeConvert(Function&& function, const JsonMapper& mapper)
        -> std::invoke_result_t<Function&, const JsonMapper&> {
        try {
            return function(mapper);
        } catch (const JsonProcessingException& failure) {
            throw JsonSerializationException("Input was invalid JSON.", failure);
        } catch (const quorvane::foundation::errors::Exception& failure) {
            throw JsonSerializationException(
                "Trouble during JSON processing: " + failure.getMessage().value_or("null"), failure);
        }
    }

    /** The object as compact JSON under the shared conventions (the default view). */
    template <class T>
    static std::string serializeToJSON(const T& object) {
        try {
            return getObjectMapper().writeValueAsString(object);
        } catch (const JsonProcessingException& failure) {
            throw JsonSerializationRuntimeException(failure.toString(), failure);
        }
    }

    /** Whether the field has no place in JSON: static, transient, ignored for JSON, or a name containing "$". */
    static bool isNotSerialized(const quorvane::foundation::reflect::FieldDescriptor& field);
};

}  // namespace quorvane::json
