#pragma once

#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "json/CompactLinesSerializationModule.hpp"
#include "json/JsonCodecTraits.hpp"
#include "json/JsonProcessingException.hpp"
#include "json/LineRangeDeserializer.hpp"
#include "json/LineRangeSerializer.hpp"

/**
 * The codecs of the JSON codec (json/JsonCodec.hpp), one JsonValueCodec specialisation per
 * kind of value: how it is written, what a scalar gives, and which read frame a container
 * starts (the frames are in json/JsonReadFrames.hpp).
 */
namespace quorvane::json {

// ---- scalars -------------------------------------------------------------------------

template <>
struct JsonValueCodec<bool> {
    static void write(JsonWriter& writer, bool value, const JsonOptions&, EValueForm) { writer.boolean(value); }
    static bool fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        return JsonScalarConversions::toBoolean(scalar, context);
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm, JsonReadFrame*) {
        refuseJsonContainer<bool>(context, isObject);
    }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonValueCodec<T> {
    static void write(JsonWriter& writer, T value, const JsonOptions&, EValueForm) {
        if constexpr (std::is_signed_v<T>) {
            writer.integer(value);
        } else {
            writer.unsignedInteger(value);
        }
    }
    static T fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        if constexpr (std::is_signed_v<T>) {
            return static_cast<T>(JsonScalarConversions::toSigned(scalar, context, std::numeric_limits<T>::min(),
                                                                  std::numeric_limits<T>::max(), jsonTypeName<T>()));
        } else {
            return static_cast<T>(
                JsonScalarConversions::toUnsigned(scalar, context, std::numeric_limits<T>::max(), jsonTypeName<T>()));
        }
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm, JsonReadFrame*) {
        refuseJsonContainer<T>(context, isObject);
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct JsonValueCodec<T> {
    static void write(JsonWriter& writer, T value, const JsonOptions&, EValueForm) {
        writer.number(static_cast<double>(value));
    }
    static T fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        return static_cast<T>(JsonScalarConversions::toDouble(scalar, context));
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm, JsonReadFrame*) {
        refuseJsonContainer<T>(context, isObject);
    }
};

template <>
struct JsonValueCodec<std::string> {
    static void write(JsonWriter& writer, const std::string& value, const JsonOptions&, EValueForm) {
        writer.string(value);
    }
    static std::string fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        return JsonScalarConversions::toText(scalar, context);
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm, JsonReadFrame*) {
        refuseJsonContainer<std::string>(context, isObject);
    }
};

template <reflect::NamedEnumeration E>
struct JsonValueCodec<E> {
    static void write(JsonWriter& writer, E value, const JsonOptions&, EValueForm) {
        writer.string(quorvane::foundation::reflect::enumName(value));
    }
    static E fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        if (scalar.isNull()) {
            return E{};
        }
        const auto& names = quorvane::foundation::reflect::EnumTraits<E>::names;
        return static_cast<E>(JsonScalarConversions::toEnumIndex(
            scalar, context, std::span<const std::string_view>(names.data(), names.size()),
            quorvane::foundation::reflect::EnumTraits<E>::typeName));
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm, JsonReadFrame*) {
        refuseJsonContainer<E>(context, isObject);
    }
};

// ---- line sets -----------------------------------------------------------------------

template <>
struct JsonValueCodec<quorvane::foundation::lines::CompactLines> {
    using CompactLines = quorvane::foundation::lines::CompactLines;

    static bool asRanges(EValueForm form, const JsonOptions& options) {
        return form == EValueForm::LINE_RANGES || options.lineSetsAsRanges;
    }
    static void write(JsonWriter& writer, const CompactLines& lines, const JsonOptions& options, EValueForm form) {
        if (asRanges(form, options)) {
            LineRangeSerializer::serialize(lines, writer);
        } else {
            CompactLinesSerializationModule::CompactLinesSerializer::serialize(lines, writer);
        }
    }
    static CompactLines fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm form) {
        if (scalar.isNull()) {
            return CompactLines();
        }
        if (asRanges(form, context.options())) {
            return LineRangeDeserializer::deserialize(scalar);
        }
        CompactLinesSerializationModule::CompactLinesDeserializer::refuseScalar(context);
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
        if (asRanges(form, context.options())) {
            LineRangeDeserializer::refuseContainer(context, isObject);
        }
        CompactLinesSerializationModule::CompactLinesDeserializer::start(context, isObject, parent);
    }
};

// ---- records -------------------------------------------------------------------------

template <class T>
void writeJsonRecordFields(JsonWriter& writer, const T& record, const JsonOptions& options) {
    using Layout = JsonRecordLayout<T>;
    writer.startObject();
    if constexpr (reflect::TYPE_ID<T>.has_value()) {
        static_assert(isPlainJsonText(reflect::TYPE_ID<T>->first) && isPlainJsonText(reflect::TYPE_ID<T>->second),
                      "type ids are plain names");
        writer.unescapedKey(reflect::TYPE_ID<T>->first);
        writer.unescapedString(reflect::TYPE_ID<T>->second);
    }
    std::apply(
        [&](const auto&... fields) {
            (
                [&](const auto& field) {
                    using F = std::remove_cvref_t<decltype(field)>;
                    const auto& value = F::get(record);
                    if (!isAbsentJsonValue(value)) {
                        if constexpr (Layout::PLAIN_KEYS) {
                            writer.unescapedKey(field.jsonKey);
                        } else {
                            writer.key(field.jsonKey);
                        }
                        writeJsonValue(writer, value, options, field.form);
                    }
                }(fields),
                ...);
        },
        Layout::FIELDS);
    writer.endObject();
}

/** Writes the most derived described subtype of a value of a polymorphic base. */
template <class T>
bool writeJsonSubtype(JsonWriter& writer, const T& value, const JsonOptions& options) {
    bool written = false;
    if constexpr (reflect::IS_POLYMORPHIC_BASE<T> && std::is_polymorphic_v<T>) {
        // One named step per subtype, called from a plain fold: clang 19's front end crashes on
        // a lambda that names the pack element only through decltype inside a fold.
        auto trySubtype = [&](auto subtype) {
            using S = typename decltype(subtype)::Type;
            if (written) {
                return;
            }
            if (const S* derived = dynamic_cast<const S*>(&value)) {
                if (!writeJsonSubtype<S>(writer, *derived, options)) {
                    writeJsonRecordFields<S>(writer, *derived, options);
                }
                written = true;
            }
        };
        std::apply([&](auto... subtypes) { (trySubtype(subtypes), ...); }, reflect::DESCRIPTION<T>.subtypes);
    }
    return written;
}

template <reflect::DescribedRecord T>
struct JsonValueCodec<T> {
    static void write(JsonWriter& writer, const T& record, const JsonOptions& options, EValueForm) {
        if (writeJsonSubtype<T>(writer, record, options)) {
            return;
        }
        if constexpr (reflect::IS_POLYMORPHIC_BASE<T> && !reflect::TYPE_ID<T>.has_value()) {
            throw JsonProcessingException("Cannot write a " + std::string(reflect::DESCRIPTION<T>.simpleName) +
                                          " whose type is none of its described subtypes");
        } else {
            writeJsonRecordFields<T>(writer, record, options);
        }
    }

    /** The record with no field given (null, or nothing but a scalar where an object belongs). */
    static T emptyRecord() {
        if constexpr (reflect::HAS_CREATOR<T>) {
            typename JsonRecordLayout<T>::Staged staged{};
            return JsonRecordCreator<T>::create(staged);
        } else {
            return T();
        }
    }

    static T fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        if (!scalar.isNull()) {
            JsonScalarConversions::mismatch(context, reflect::DESCRIPTION<T>.simpleName, scalar.kindName());
        }
        return emptyRecord();
    }

    static void startContainer(JsonReadContext& context, bool isObject, EValueForm, JsonReadFrame* parent) {
        if (!isObject) {
            JsonScalarConversions::mismatch(context, reflect::DESCRIPTION<T>.simpleName, "array");
        }
        context.push<JsonRecordFrame<T>>(context, parent);
    }
};

// ---- polymorphic values --------------------------------------------------------------

template <class Base>
    requires reflect::IS_POLYMORPHIC_BASE<Base>
struct JsonValueCodec<std::unique_ptr<Base>> {
    static std::unique_ptr<Base> fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        if (!scalar.isNull()) {
            JsonScalarConversions::mismatch(context, reflect::DESCRIPTION<Base>.simpleName, scalar.kindName());
        }
        return nullptr;
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm, JsonReadFrame* parent) {
        if (!isObject) {
            JsonScalarConversions::mismatch(context, reflect::DESCRIPTION<Base>.simpleName, "array");
        }
        context.push<JsonPolymorphicFrame<Base>>(context, parent);
    }
};

// ---- sequences and maps --------------------------------------------------------------

template <class C>
    requires(reflect::SequenceLike<C> && !reflect::DescribedRecord<C>)
struct JsonValueCodec<C> {
    using Element = std::remove_cvref_t<typename C::value_type>;

    static void write(JsonWriter& writer, const C& sequence, const JsonOptions& options, EValueForm form) {
        writer.startArray();
        for (const auto& element : sequence) {
            writeJsonValue<Element>(writer, element, options, form);
        }
        writer.endArray();
    }
    static C fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        if (!scalar.isNull()) {
            JsonScalarConversions::mismatch(context, jsonTypeName<C>(), scalar.kindName());
        }
        return C();
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
        if (isObject) {
            JsonScalarConversions::mismatch(context, jsonTypeName<C>(), "object");
        }
        context.push<JsonSequenceFrame<C>>(context, parent, form);
    }
};

template <class A>
    requires reflect::FixedArray<A>
struct JsonValueCodec<A> {
    using Element = typename reflect::FixedArrayElement<A>::type;

    static void write(JsonWriter& writer, const A& array, const JsonOptions& options, EValueForm form) {
        writer.startArray();
        for (const auto& element : array) {
            writeJsonValue<Element>(writer, element, options, form);
        }
        writer.endArray();
    }
};

template <class M>
    requires(reflect::MapLike<M> && !reflect::DescribedRecord<M>)
struct JsonValueCodec<M> {
    using Key = std::remove_cv_t<typename M::key_type>;
    using Mapped = typename M::mapped_type;

    static void write(JsonWriter& writer, const M& map, const JsonOptions& options, EValueForm form) {
        writer.startObject();
        for (const auto& [key, mapped] : map) {
            if (!isAbsentJsonValue(mapped)) {
                writer.key(JsonMapKey<Key>::write(key));
                writeJsonValue<Mapped>(writer, mapped, options, form);
            }
        }
        writer.endObject();
    }
    static M fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
        if (!scalar.isNull()) {
            JsonScalarConversions::mismatch(context, jsonTypeName<M>(), scalar.kindName());
        }
        return M();
    }
    static void startContainer(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
        if (!isObject) {
            JsonScalarConversions::mismatch(context, jsonTypeName<M>(), "array");
        }
        context.push<JsonMapFrame<M>>(context, parent, form);
    }
};

}  // namespace quorvane::json
