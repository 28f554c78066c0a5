#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/CompactLinesSerializationModule.hpp"
#include "json/JsonOptions.hpp"
#include "json/JsonProcessingException.hpp"
#include "json/JsonReadContext.hpp"
#include "json/JsonScalarConversions.hpp"
#include "json/JsonWriter.hpp"
#include "json/LineRangeDeserializer.hpp"
#include "json/LineRangeSerializer.hpp"
#include "foundation/reflect/RecordDescription.hpp"
#include "foundation/reflect/TypeCategories.hpp"
#include "foundation/reflect/TypeDescriptors.hpp"

/**
 * The generic JSON codec: writing and reading of every value through the record
 * descriptions (foundation/reflect/RecordDescription.hpp) and the type categories
 * (foundation/reflect/TypeCategories.hpp), under one option set (JsonOptions).
 *
 * - Records: one JSON object; the type property first for subtypes of a polymorphic
 *   base, then every JSON field in description order (base fields first); absent
 *   fields are left out. Read through the creator or by assigning fields.
 * - std::optional / std::shared_ptr / std::unique_ptr: absent is JSON null (left out as
 *   a member or map value), otherwise the held value.
 * - Lists and sets: arrays; maps: objects (keys as text, numbers in decimal, enumeration
 *   keys by name; entries with absent values left out).
 * - Enumerations (EnumTraits): the constant's name.
 * - Line sets: range strings where the field says so or the option set wants them,
 *   number arrays otherwise.
 *
 * New value types join by specialising JsonValueCodec<T> with
 *   static void write(JsonWriter&, const T&, const JsonOptions&, EValueForm);
 *   static T fromScalar(const JsonScalar&, JsonReadContext&, EValueForm);
 *   static void startContainer(JsonReadContext&, bool isObject, EValueForm, JsonReadFrame* parent);
 * where startContainer pushes a frame that ends with parent->acceptChild(T*) (or fails).
 * A codec whose scalars may stand for no value adds
 *   static std::optional<T> fromScalarOrAbsent(const JsonScalar&, JsonReadContext&, EValueForm);
 * which is used where the value may be absent (none gives the absent value).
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

template <class T>
void writeJsonRecordFields(JsonWriter& writer, const T& record, const JsonOptions& options) {
    using Layout = JsonRecordLayout<T>;
    writer.startObject();
    if constexpr (reflect::TYPE_ID<T>.has_value()) {
        writer.key(reflect::TYPE_ID<T>->first);
        writer.string(reflect::TYPE_ID<T>->second);
    }
    std::apply(
        [&](const auto&... fields) {
            (
                [&](const auto& field) {
                    using F = std::remove_cvref_t<decltype(field)>;
                    const auto& value = F::get(record);
                    if (!isAbsentJsonValue(value)) {
                        writer.key(field.jsonKey);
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

template <class T>
class JsonRecordFrame;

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

/** Reads one record object: fields by key, unknown members skipped or refused. */
template <class T>
class JsonRecordFrame final : public JsonReadFrame {
    using Layout = JsonRecordLayout<T>;
    static constexpr bool VIA_CREATOR = reflect::HAS_CREATOR<T>;
    using Target = std::conditional_t<VIA_CREATOR, typename Layout::Staged, T>;
    static_assert(Layout::COUNT <= 64, "a record has at most 64 JSON fields");
    static_assert(VIA_CREATOR || std::is_default_constructible_v<T>,
                  "a record read without creator must be default-constructible");

public:
    JsonRecordFrame(JsonReadContext& context, JsonReadFrame* parent) : context_(context), parent_(parent) {}

    void key(std::string_view name) override {
        current_ = Layout::indexOf(name);
        if (current_ == Layout::NOT_FOUND && context_.options().failOnUnknownProperties &&
            !reflect::DESCRIPTION<T>.isIgnoredJsonProperty(name)) {
            context_.fail("Unrecognized field \"" + std::string(name) + "\" (" +
                          std::string(reflect::DESCRIPTION<T>.simpleName) + "), not marked as ignorable");
        }
    }

    void value(const JsonScalar& scalar) override {
        if (current_ != Layout::NOT_FOUND) {
            VALUE_STEPS[current_](target_, scalar, context_);
            present_.set(current_);
        }
    }

    void start(bool isObject) override {
        if (current_ != Layout::NOT_FOUND) {
            START_STEPS[current_](context_, isObject, this);
        } else {
            context_.skipValue();
        }
    }

    void acceptChild(void* core) override {
        ACCEPT_STEPS[current_](target_, core);
        present_.set(current_);
    }

    void end() override {
        context_.popAndDeliver(parent_, finish());
    }

    void appendPath(std::string& path) const override {
        if (current_ != Layout::NOT_FOUND) {
            path += ".";
            path += Layout::KEYS[current_];
        }
    }

private:
    template <std::size_t I>
    static auto& slot(Target& target) {
        if constexpr (VIA_CREATOR) {
            return std::get<I>(target);
        } else {
            return Layout::template FieldAt<I>::get(target);
        }
    }

    template <std::size_t I>
    static void valueStep(Target& target, const JsonScalar& scalar, JsonReadContext& context) {
        slot<I>(target) =
            readJsonScalar<typename Layout::template ValueAt<I>>(scalar, context, std::get<I>(Layout::FIELDS).form);
    }
    template <std::size_t I>
    static void startStep(JsonReadContext& context, bool isObject, JsonReadFrame* self) {
        startJsonChild<typename Layout::template ValueAt<I>>(context, isObject, std::get<I>(Layout::FIELDS).form, self);
    }
    template <std::size_t I>
    static void acceptStep(Target& target, void* core) {
        slot<I>(target) = takeJsonChild<typename Layout::template ValueAt<I>>(core);
    }

    using ValueStep = void (*)(Target&, const JsonScalar&, JsonReadContext&);
    using StartStep = void (*)(JsonReadContext&, bool, JsonReadFrame*);
    using AcceptStep = void (*)(Target&, void*);

    template <std::size_t... I>
    static constexpr auto valueSteps(std::index_sequence<I...>) {
        return std::array<ValueStep, sizeof...(I)>{&valueStep<I>...};
    }
    template <std::size_t... I>
    static constexpr auto startSteps(std::index_sequence<I...>) {
        return std::array<StartStep, sizeof...(I)>{&startStep<I>...};
    }
    template <std::size_t... I>
    static constexpr auto acceptSteps(std::index_sequence<I...>) {
        return std::array<AcceptStep, sizeof...(I)>{&acceptStep<I>...};
    }
    static constexpr auto VALUE_STEPS = valueSteps(std::make_index_sequence<Layout::COUNT>());
    static constexpr auto START_STEPS = startSteps(std::make_index_sequence<Layout::COUNT>());
    static constexpr auto ACCEPT_STEPS = acceptSteps(std::make_index_sequence<Layout::COUNT>());

    template <std::size_t... I>
    void assignFieldsBesidesCreator(T& result, std::index_sequence<I...>) {
        (
            [&] {
                if constexpr (!JsonRecordCreator<T>::isParameter(I)) {
                    if (present_.test(I)) {
                        Layout::template FieldAt<I>::get(result) = std::move(std::get<I>(target_));
                    }
                }
            }(),
            ...);
    }

    T finish() {
        if constexpr (VIA_CREATOR) {
            T result = JsonRecordCreator<T>::create(target_);
            assignFieldsBesidesCreator(result, std::make_index_sequence<Layout::COUNT>());
            return result;
        } else {
            return std::move(target_);
        }
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    Target target_{};
    std::size_t current_ = Layout::NOT_FOUND;
    std::bitset<64> present_;
};

// ---- polymorphic values --------------------------------------------------------------

/**
 * Reads an object of a polymorphic base: finds the type property (wherever it stands;
 * members before it are kept and handed on), then reads the object as that subtype.
 */
template <class Base>
class JsonPolymorphicFrame final : public JsonReadFrame {
public:
    JsonPolymorphicFrame(JsonReadContext& context, JsonReadFrame* parent) : context_(context), parent_(parent) {}

    void key(std::string_view name) override {
        if (depth_ == 0 && name == reflect::DESCRIPTION<Base>.typeProperty) {
            awaitingTypeId_ = true;
        } else {
            buffered_.push_back(Event{Event::EKind::KEY, JsonScalar::EKind::STRING, false, false, std::string(name)});
        }
    }

    void value(const JsonScalar& scalar) override {
        if (awaitingTypeId_) {
            resolve(scalar);
        } else {
            buffered_.push_back(Event{Event::EKind::SCALAR, scalar.kind, scalar.boolean, false, std::string(scalar.text)});
        }
    }

    void start(bool isObject) override {
        if (awaitingTypeId_) {
            failTypeId("a JSON " + std::string(isObject ? "object" : "array"));
        }
        buffered_.push_back(Event{Event::EKind::START, JsonScalar::EKind::NULL_VALUE, false, isObject, {}});
        ++depth_;
    }

    void end() override {
        if (depth_ == 0) {
            context_.fail("Missing type id property '" + std::string(reflect::DESCRIPTION<Base>.typeProperty) +
                          "' for " + std::string(reflect::DESCRIPTION<Base>.simpleName));
        }
        buffered_.push_back(Event{Event::EKind::END, JsonScalar::EKind::NULL_VALUE, false, false, {}});
        --depth_;
    }

    void acceptChild(void* value) override {
        context_.popAndDeliver(parent_, makeBase_(value));
    }

    void appendPath(std::string&) const override {}

private:
    struct Event {
        enum class EKind { KEY, SCALAR, START, END };
        EKind kind;
        JsonScalar::EKind scalarKind;
        bool boolean;
        bool isObject;
        std::string text;
    };

    [[noreturn]] void failTypeId(const std::string& what) {
        context_.fail("The type id property '" + std::string(reflect::DESCRIPTION<Base>.typeProperty) + "' of " +
                      std::string(reflect::DESCRIPTION<Base>.simpleName) + " must be a string, not " + what);
    }

    void resolve(const JsonScalar& id) {
        awaitingTypeId_ = false;
        if (id.kind != JsonScalar::EKind::STRING) {
            failTypeId("a JSON " + std::string(id.kindName()));
        }
        bool found = false;
        std::string known;
        std::apply(
            [&](auto... subtypes) {
                (
                    [&](auto subtype) {
                        using S = typename decltype(subtype)::Type;
                        known += known.empty() ? "" : ", ";
                        known += subtype.id;
                        if (!found && subtype.id == id.text) {
                            found = true;
                            makeBase_ = [](void* value) -> std::unique_ptr<Base> {
                                return std::unique_ptr<Base>(new S(std::move(*static_cast<S*>(value))));
                            };
                            context_.push<JsonRecordFrame<S>>(context_, this);
                        }
                    }(subtypes),
                    ...);
            },
            reflect::DESCRIPTION<Base>.subtypes);
        if (!found) {
            context_.fail("Could not resolve type id '" + std::string(id.text) + "' as a subtype of " +
                          std::string(reflect::DESCRIPTION<Base>.simpleName) + ": known type ids = [" + known + "]");
        }
        replay();
    }

    /** Hands the members read before the type id to the subtype's frame (now on top). */
    void replay() {
        std::vector<Event> events = std::move(buffered_);
        for (const Event& event : events) {
            switch (event.kind) {
                case Event::EKind::KEY:
                    context_.top().key(event.text);
                    break;
                case Event::EKind::SCALAR:
                    context_.top().value(JsonScalar{event.scalarKind, event.boolean, event.text});
                    break;
                case Event::EKind::START:
                    context_.top().start(event.isObject);
                    break;
                case Event::EKind::END:
                    context_.top().end();
                    break;
            }
        }
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    std::vector<Event> buffered_;
    std::size_t depth_ = 0;
    bool awaitingTypeId_ = false;
    std::unique_ptr<Base> (*makeBase_)(void*) = nullptr;
};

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
class JsonSequenceFrame final : public JsonReadFrame {
    using Element = typename C::value_type;

public:
    JsonSequenceFrame(JsonReadContext& context, JsonReadFrame* parent, EValueForm form)
        : context_(context), parent_(parent), form_(form) {}

    void value(const JsonScalar& scalar) override { add(readJsonScalar<Element>(scalar, context_, form_)); }
    void start(bool isObject) override { startJsonChild<Element>(context_, isObject, form_, this); }
    void acceptChild(void* core) override { add(takeJsonChild<Element>(core)); }
    void end() override {
        context_.popAndDeliver(parent_, std::move(value_));
    }
    void appendPath(std::string& path) const override {
        path += '[';
        path += std::to_string(index_);
        path += ']';
    }

private:
    void add(Element&& element) {
        if constexpr (requires { value_.push_back(std::move(element)); }) {
            value_.push_back(std::move(element));
        } else {
            value_.insert(std::move(element));
        }
        ++index_;
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    EValueForm form_;
    C value_;
    std::size_t index_ = 0;
};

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

template <class M>
class JsonMapFrame final : public JsonReadFrame {
    using Key = std::remove_cv_t<typename M::key_type>;
    using Mapped = typename M::mapped_type;

public:
    JsonMapFrame(JsonReadContext& context, JsonReadFrame* parent, EValueForm form)
        : context_(context), parent_(parent), form_(form) {}

    void key(std::string_view name) override {
        name_.assign(name);
        key_ = JsonMapKey<Key>::read(name, context_);
    }
    void value(const JsonScalar& scalar) override { put(readJsonScalar<Mapped>(scalar, context_, form_)); }
    void start(bool isObject) override { startJsonChild<Mapped>(context_, isObject, form_, this); }
    void acceptChild(void* core) override { put(takeJsonChild<Mapped>(core)); }
    void end() override {
        context_.popAndDeliver(parent_, std::move(value_));
    }
    void appendPath(std::string& path) const override {
        path += '.';
        path += name_;
    }

private:
    void put(Mapped&& mapped) {
        if constexpr (requires { value_.insert_or_assign(std::move(key_), std::move(mapped)); }) {
            value_.insert_or_assign(std::move(key_), std::move(mapped));
        } else {
            value_.put(std::move(key_), std::move(mapped));
        }
    }

    JsonReadContext& context_;
    JsonReadFrame* parent_;
    EValueForm form_;
    M value_;
    Key key_{};
    std::string name_;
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

// ---- the top level -------------------------------------------------------------------

/** The bottom frame of a read: holds the result; the JSON literal null gives none. */
template <class T>
class JsonRootFrame final : public JsonReadFrame {
public:
    explicit JsonRootFrame(JsonReadContext& context) : context_(context) {}

    void value(const JsonScalar& scalar) override {
        if (!scalar.isNull()) {
            result_.emplace(readJsonScalar<T>(scalar, context_, EValueForm::DEFAULT));
        }
    }
    void start(bool isObject) override { startJsonChild<T>(context_, isObject, EValueForm::DEFAULT, this); }
    void acceptChild(void* core) override { result_.emplace(takeJsonChild<T>(core)); }
    void end() override {}
    void appendPath(std::string&) const override {}
    void restart() override { result_.reset(); }

    std::optional<T> take() { return std::move(result_); }

private:
    JsonReadContext& context_;
    std::optional<T> result_;
};

}  // namespace quorvane::json
