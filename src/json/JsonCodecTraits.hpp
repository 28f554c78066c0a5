#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "foundation/reflect/RecordDescription.hpp"
#include "foundation/reflect/TypeCategories.hpp"
#include "foundation/reflect/TypeDescriptors.hpp"
#include "json/JsonOptions.hpp"
#include "json/JsonReadContext.hpp"
#include "json/JsonScalarConversions.hpp"
#include "json/JsonWriter.hpp"

/**
 * What the JSON codec (json/JsonCodec.hpp) knows of a type before it writes or reads one:
 * the codec template that each value type specialises, the core type a value is read as
 * (without optionals and pointers), the calls that dispatch to a codec, the JSON fields of
 * a record with the way its creator is called, and map keys as member names.
 */
namespace quorvane::json {

namespace reflect = quorvane::foundation::reflect;
using reflect::EValueForm;

template <class T>
struct JsonValueCodec {
    static_assert(sizeof(T) == 0, "no JSON form for this type: describe it or specialise JsonValueCodec");
};

namespace json_detail {

template <class V>
struct CoreOf {
    using type = V;
};
template <class U>
struct CoreOf<std::optional<U>> {
    using type = typename CoreOf<U>::type;
};
template <class U>
struct CoreOf<std::shared_ptr<U>> {
    using type = std::conditional_t<reflect::IS_POLYMORPHIC_BASE<U>, std::unique_ptr<U>, typename CoreOf<U>::type>;
};
template <class U>
struct CoreOf<std::unique_ptr<U>> {
    using type = std::conditional_t<reflect::IS_POLYMORPHIC_BASE<U>, std::unique_ptr<U>, typename CoreOf<U>::type>;
};

}  // namespace json_detail

/** The type a value of type V is built as when read (V without optionals and pointers). */
template <class V>
using JsonCore = typename json_detail::CoreOf<V>::type;

/** The name of a type in messages. */
template <class T>
std::string_view jsonTypeName() {
    return reflect::declaredTypeDescriptor<T>().simpleName;
}

template <class V>
bool isAbsentJsonValue(const V& value) {
    if constexpr (reflect::Absentable<V>) {
        return !value;
    } else {
        (void)value;
        return false;
    }
}

/** Wraps a value read as its core type into the declared type. */
template <class V>
V fromJsonCore(JsonCore<V>&& core) {
    if constexpr (std::is_same_v<V, JsonCore<V>>) {
        return std::move(core);
    } else if constexpr (reflect::IsOptional<V>::value) {
        return V(fromJsonCore<typename V::value_type>(std::move(core)));
    } else {
        using U = typename V::element_type;
        if constexpr (reflect::IS_POLYMORPHIC_BASE<U>) {
            return V(std::move(core));
        } else if constexpr (reflect::IsSmartPointer<V>::value && std::is_same_v<V, std::shared_ptr<U>>) {
            return std::make_shared<U>(fromJsonCore<U>(std::move(core)));
        } else {
            return V(new U(fromJsonCore<U>(std::move(core))));
        }
    }
}

template <class V>
void writeJsonValue(JsonWriter& writer, const V& value, const JsonOptions& options, EValueForm form) {
    if constexpr (reflect::Absentable<V>) {
        if (!value) {
            writer.null();
            return;
        }
        writeJsonValue(writer, *value, options, form);
    } else {
        JsonValueCodec<V>::write(writer, value, options, form);
    }
}

/** A value of type V from a scalar; null gives the absent value, or V's empty value. */
template <class V>
V readJsonScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm form) {
    if constexpr (reflect::Absentable<V>) {
        if (scalar.isNull()) {
            return V();
        }
        if constexpr (requires { JsonValueCodec<JsonCore<V>>::fromScalarOrAbsent(scalar, context, form); }) {
            auto core = JsonValueCodec<JsonCore<V>>::fromScalarOrAbsent(scalar, context, form);
            return core ? fromJsonCore<V>(std::move(*core)) : V();
        }
        return fromJsonCore<V>(JsonValueCodec<JsonCore<V>>::fromScalar(scalar, context, form));
    } else {
        return JsonValueCodec<V>::fromScalar(scalar, context, form);
    }
}

/** At "{" or "[" where a V belongs: pushes the frame that reads its core type. */
template <class V>
void startJsonChild(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
    JsonValueCodec<JsonCore<V>>::startContainer(context, isObject, form, parent);
}

/** The finished child value handed to acceptChild, as a V. */
template <class V>
V takeJsonChild(void* core) {
    return fromJsonCore<V>(std::move(*static_cast<JsonCore<V>*>(core)));
}

/** Refuses a container where only a scalar fits. */
template <class T>
[[noreturn]] void refuseJsonContainer(JsonReadContext& context, bool isObject) {
    JsonScalarConversions::mismatch(context, jsonTypeName<T>(), isObject ? "object" : "array");
}

/** Whether JSON writes the text as it stands: printable ASCII without quote or backslash. */
constexpr bool isPlainJsonText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\'; });
}

/** The JSON fields of a record (its and its bases' fields that have a place in JSON), in order. */
template <class T>
struct JsonRecordLayout {
    static constexpr const auto& ALL = reflect::ALL_FIELDS_BASE_FIRST<T>;
    using AllFields = std::remove_cvref_t<decltype(ALL)>;
    static constexpr std::size_t ALL_COUNT = std::tuple_size_v<AllFields>;

    static constexpr auto MASK = std::apply(
        [](const auto&... fields) { return std::array<bool, sizeof...(fields)>{fields.isJsonProperty()...}; }, ALL);
    static constexpr std::size_t COUNT = [] {
        std::size_t count = 0;
        for (bool isField : MASK) {
            count += isField ? 1 : 0;
        }
        return count;
    }();
    static constexpr auto SELECTED = [] {
        std::array<std::size_t, COUNT> indices{};
        std::size_t next = 0;
        for (std::size_t i = 0; i < ALL_COUNT; ++i) {
            if (MASK[i]) {
                indices[next++] = i;
            }
        }
        return indices;
    }();

    template <std::size_t... K>
    static constexpr auto select(std::index_sequence<K...>) {
        return std::tuple{std::get<SELECTED[K]>(ALL)...};
    }
    static constexpr auto FIELDS = select(std::make_index_sequence<COUNT>());
    using Fields = std::remove_cvref_t<decltype(FIELDS)>;
    template <std::size_t I>
    using FieldAt = std::tuple_element_t<I, Fields>;
    template <std::size_t I>
    using ValueAt = typename FieldAt<I>::Value;

    static constexpr auto KEYS = std::apply(
        [](const auto&... fields) { return std::array<std::string_view, COUNT>{fields.jsonKey...}; }, FIELDS);

    /** Whether JSON writes every key as it stands. */
    static constexpr bool PLAIN_KEYS =
        std::all_of(KEYS.begin(), KEYS.end(), [](std::string_view key) { return isPlainJsonText(key); });

    static constexpr std::size_t NOT_FOUND = COUNT;
    static constexpr std::size_t indexOf(std::string_view key) {
        for (std::size_t i = 0; i < COUNT; ++i) {
            if (KEYS[i] == key) {
                return i;
            }
        }
        return NOT_FOUND;
    }

    template <std::size_t... I>
    static auto stagedValues(std::index_sequence<I...>) -> std::tuple<ValueAt<I>...>;
    /** One slot per JSON field, for records read through their creator. */
    using Staged = decltype(stagedValues(std::make_index_sequence<COUNT>()));
};

/** How the creator of a record is called from its staged field values. */
template <class T>
struct JsonRecordCreator {
    using Layout = JsonRecordLayout<T>;
    static constexpr const auto& CREATOR = reflect::DESCRIPTION<T>.creator;
    static constexpr std::size_t ARITY = std::tuple_size_v<decltype(CREATOR.parameters)>;
    static constexpr auto PARAMETER_FIELDS = [] {
        std::array<std::size_t, ARITY> indices{};
        for (std::size_t k = 0; k < ARITY; ++k) {
            indices[k] = Layout::indexOf(CREATOR.parameters[k]);
        }
        return indices;
    }();
    static constexpr bool VALID = [] {
        for (std::size_t index : PARAMETER_FIELDS) {
            if (index == Layout::NOT_FOUND) {
                return false;
            }
        }
        return true;
    }();
    static_assert(VALID, "every creator parameter must name a JSON field of the record");

    static constexpr bool isParameter(std::size_t field) {
        for (std::size_t index : PARAMETER_FIELDS) {
            if (index == field) {
                return true;
            }
        }
        return false;
    }

    template <std::size_t... K>
    static T call(typename Layout::Staged& staged, std::index_sequence<K...>) {
        return CREATOR.function(std::move(std::get<PARAMETER_FIELDS[K]>(staged))...);
    }

    static T create(typename Layout::Staged& staged) { return call(staged, std::make_index_sequence<ARITY>()); }
};

/** Map keys as JSON member names. */
template <class K>
struct JsonMapKey {
    static std::string write(const K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return key;
        } else if constexpr (reflect::NamedEnumeration<K>) {
            return std::string(quorvane::foundation::reflect::enumName(key));
        } else if constexpr (std::is_integral_v<K>) {
            return std::to_string(key);
        } else {
            static_assert(sizeof(K) == 0, "map keys are texts, integers or enumerations");
        }
    }
    static K read(std::string_view name, JsonReadContext& context) {
        if constexpr (std::is_same_v<K, std::string>) {
            return std::string(name);
        } else if constexpr (reflect::NamedEnumeration<K>) {
            const auto& names = quorvane::foundation::reflect::EnumTraits<K>::names;
            return static_cast<K>(JsonScalarConversions::enumIndexOfName(
                name, context, std::span<const std::string_view>(names.data(), names.size()),
                quorvane::foundation::reflect::EnumTraits<K>::typeName));
        } else {
            return JsonValueCodec<K>::fromScalar(JsonScalar{JsonScalar::EKind::STRING, false, name}, context,
                                                 EValueForm::DEFAULT);
        }
    }
};

/** The read frames (json/JsonReadFrames.hpp), named by the codecs that push them. */
template <class T>
class JsonRecordFrame;
template <class Base>
class JsonPolymorphicFrame;
template <class C>
class JsonSequenceFrame;
template <class M>
class JsonMapFrame;

}  // namespace quorvane::json
