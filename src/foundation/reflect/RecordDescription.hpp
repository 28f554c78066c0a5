#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

/**
 * Record descriptions: the one hand-written description of a record type, from which
 * JSON writing and reading (json/JsonCodec.hpp), the reflective text form
 * (foundation/text/ToStringHelpers), ReflectionUtils and the null-field check all work.
 * No record writes its own JSON loop or text form loop.
 *
 * How to describe a record
 * ------------------------
 * Give the type a static constexpr member function describeRecord() next to its fields
 * (being a member, it may name private fields):
 *
 *   class McDcCondition {
 *   public:
 *       McDcCondition(bool fulfilled, std::optional<std::string> description);
 *       static constexpr auto describeRecord() {
 *           using namespace quorvane::foundation::reflect;
 *           return record<McDcCondition>("McDcCondition", "halvenot.engine.sourcecode.coverage")
 *               .withFields(field<&McDcCondition::description_>("description"),
 *                           field<&McDcCondition::fulfilled_>("fulfilled"))
 *               .createdBy([](bool fulfilled, std::optional<std::string> description) {
 *                              return McDcCondition(fulfilled, std::move(description));
 *                          },
 *                          "fulfilled", "description");
 *       }
 *   private:
 *       std::optional<std::string> description_;
 *       bool fulfilled_;
 *   };
 *
 * - record<T>(simpleName, namespaceName): the type's simple name (as the reflective text
 *   form shows it) and its namespace in dotted form. The null-field check treats a type
 *   as the system's own when its namespace contains "quorvane" or "halvenot".
 * - .withBase<B>(): the described base type; its fields come first in JSON and after the
 *   type's own fields in reflection (getAllFields). Write it before withFields.
 * - .withFields(...): every field in declaration order. field<&T::member>(name) names the
 *   field (the name used by the reflective text form and in messages); the JSON key is
 *   the same unless .json("key") gives another. Static members are described with
 *   field<&T::CONSTANT>(name) and are never written as JSON. Modifiers:
 *     .nullable()          the field may legitimately be absent (null-field check)
 *     .nullableElements()  its elements / its first type argument may be absent
 *     .nullableKeys()      its map keys (first type argument) may be absent
 *     .nullableValues()    its map values (second type argument) may be absent
 *     .transient() / .jsonIgnored() / .generated()   not part of the JSON form
 *     .asLineRanges()      the line sets in this field (directly, in lists, optionals or
 *                          as map values) are JSON range strings ("1-3,5") both ways
 * - Absent and empty are different: a field that may be absent after reading is a
 *   std::optional, std::shared_ptr or std::unique_ptr. An absent member is left out when
 *   written. JSON null, or a missing key, leaves such a field absent; a field that cannot
 *   be absent (int, bool, std::string, a list, a line set, a plain record) takes its empty
 *   value instead (0, false, "", empty).
 * - .createdBy(function, "key"...): reading builds the record through the function (a
 *   constructor wrapper, usually a captureless lambda) whose parameters are the values of
 *   the fields with the given JSON keys, in that order; a key missing from the input
 *   gives the field's empty value. Fields not named there are assigned afterwards when
 *   the input has them. Without a creator the type is default-constructed and its fields
 *   are assigned.
 * - .withSubtypes("type", subtype<A>("a"), subtype<B>("b")) on a polymorphic base: values
 *   held as std::shared_ptr<Base> / std::unique_ptr<Base> are written with the type
 *   property first, its value the subtype's id, and read back as that subtype (the
 *   property may stand anywhere in the input object). Declare the subtypes before the
 *   base's describeRecord() (forward declarations suffice) and include their headers at
 *   the end of the base's header, so that every user sees complete subtypes.
 * - .ignoringJsonProperties("name"...): input keys that are skipped even by readers that
 *   refuse unknown keys.
 */
namespace quorvane::foundation::reflect {

/** How the line sets held by a field are written and read as JSON. */
enum class EValueForm {
    /** The option set decides (the shared conventions write number arrays). */
    DEFAULT,
    /** One JSON string in the line-range text form. */
    LINE_RANGES,
};

/** Modifiers of a field, as the reflection helpers and the JSON binding see them. */
struct FieldModifiers {
    bool isStatic = false;
    bool isTransient = false;
    /** Added by tools rather than declared in the source (never part of JSON or text forms). */
    bool isGenerated = false;
    bool isJsonIgnored = false;
};

/** Where the nullable mark stands: on the field's type and on its type arguments. */
struct NullableMarks {
    bool onType = false;
    bool onFirstTypeArgument = false;
    bool onSecondTypeArgument = false;
};

namespace detail {

template <class P>
struct MemberTraits;

template <class V, class C>
struct MemberTraits<V C::*> {
    using Owner = C;
    using Value = V;
    static constexpr bool IS_STATIC = false;
};

template <class V>
struct MemberTraits<V*> {
    using Owner = void;
    using Value = V;
    static constexpr bool IS_STATIC = true;
};

}  // namespace detail

/** One described field; Member is a pointer to a data member or to a static member. */
template <auto Member>
struct Field {
    using Traits = detail::MemberTraits<decltype(Member)>;
    using Owner = typename Traits::Owner;
    using Value = std::remove_cv_t<typename Traits::Value>;
    static constexpr auto MEMBER = Member;

    std::string_view fieldName;
    std::string_view jsonKey;
    FieldModifiers modifiers{};
    NullableMarks marks{};
    EValueForm form = EValueForm::DEFAULT;

    constexpr Field json(std::string_view key) const { return with([&](Field& f) { f.jsonKey = key; }); }
    constexpr Field nullable() const { return with([](Field& f) { f.marks.onType = true; }); }
    constexpr Field nullableElements() const { return with([](Field& f) { f.marks.onFirstTypeArgument = true; }); }
    constexpr Field nullableKeys() const { return with([](Field& f) { f.marks.onFirstTypeArgument = true; }); }
    constexpr Field nullableValues() const { return with([](Field& f) { f.marks.onSecondTypeArgument = true; }); }
    constexpr Field transient() const { return with([](Field& f) { f.modifiers.isTransient = true; }); }
    constexpr Field jsonIgnored() const { return with([](Field& f) { f.modifiers.isJsonIgnored = true; }); }
    constexpr Field generated() const { return with([](Field& f) { f.modifiers.isGenerated = true; }); }
    constexpr Field asLineRanges() const { return with([](Field& f) { f.form = EValueForm::LINE_RANGES; }); }

    /** Whether the field has a place in the JSON object of its record. */
    constexpr bool isJsonProperty() const {
        return !modifiers.isStatic && !modifiers.isTransient && !modifiers.isJsonIgnored && !modifiers.isGenerated;
    }

    /** The field's value in an object (of the owner or of a type derived from it). */
    template <class Object>
    static constexpr decltype(auto) get(Object& object) {
        if constexpr (Traits::IS_STATIC) {
            (void)object;
            return (*Member);
        } else {
            return (object.*Member);
        }
    }

private:
    template <class Change>
    constexpr Field with(Change change) const {
        Field copy = *this;
        change(copy);
        return copy;
    }
};

template <auto Member>
constexpr Field<Member> field(std::string_view name) {
    Field<Member> described{name, name};
    described.modifiers.isStatic = Field<Member>::Traits::IS_STATIC;
    return described;
}

/** No creator: reading default-constructs the record and assigns its fields. */
struct NoCreator {};

template <class Function, std::size_t N>
struct Creator {
    Function function;
    std::array<std::string_view, N> parameters;
};

template <class S>
struct Subtype {
    using Type = S;
    std::string_view id;
};

template <class S>
constexpr Subtype<S> subtype(std::string_view id) {
    return Subtype<S>{id};
}

inline constexpr std::size_t MAX_IGNORED_JSON_PROPERTIES = 4;

template <class T, class Base, class Fields, class CreatorType, class Subtypes>
struct RecordDescription {
    using Type = T;
    using BaseType = Base;
    using FieldsType = Fields;
    using CreatorKind = CreatorType;
    using SubtypesType = Subtypes;

    std::string_view simpleName;
    std::string_view namespaceName;
    Fields fields{};
    CreatorType creator{};
    Subtypes subtypes{};
    std::string_view typeProperty{};
    std::array<std::string_view, MAX_IGNORED_JSON_PROPERTIES> ignoredJsonProperties{};
    std::size_t ignoredJsonPropertyCount = 0;

    template <class B>
    constexpr auto withBase() const {
        static_assert(std::is_same_v<Base, void>, "withBase comes once, before withFields");
        return rebuild<B>(fields, creator, subtypes);
    }

    template <class... F>
    constexpr auto withFields(F... described) const {
        return rebuild<Base>(std::tuple<F...>{described...}, creator, subtypes);
    }

    template <class Function, class... Keys>
    constexpr auto createdBy(Function function, Keys... keys) const {
        Creator<Function, sizeof...(Keys)> made{function, {std::string_view(keys)...}};
        return rebuild<Base>(fields, made, subtypes);
    }

    template <class... S>
    constexpr auto withSubtypes(std::string_view property, Subtype<S>... described) const {
        auto result = rebuild<Base>(fields, creator, std::tuple<Subtype<S>...>{described...});
        result.typeProperty = property;
        return result;
    }

    template <class... Keys>
    constexpr RecordDescription ignoringJsonProperties(Keys... keys) const {
        static_assert(sizeof...(Keys) <= MAX_IGNORED_JSON_PROPERTIES);
        RecordDescription copy = *this;
        copy.ignoredJsonProperties = {std::string_view(keys)...};
        copy.ignoredJsonPropertyCount = sizeof...(Keys);
        return copy;
    }

    constexpr bool isIgnoredJsonProperty(std::string_view key) const {
        for (std::size_t i = 0; i < ignoredJsonPropertyCount; ++i) {
            if (ignoredJsonProperties[i] == key) {
                return true;
            }
        }
        return false;
    }

private:
    template <class B, class F, class C, class S>
    constexpr auto rebuild(F newFields, C newCreator, S newSubtypes) const {
        RecordDescription<T, B, F, C, S> result{simpleName, namespaceName, newFields, newCreator, newSubtypes};
        result.typeProperty = typeProperty;
        result.ignoredJsonProperties = ignoredJsonProperties;
        result.ignoredJsonPropertyCount = ignoredJsonPropertyCount;
        return result;
    }
};

template <class T>
constexpr auto record(std::string_view simpleName, std::string_view namespaceName) {
    return RecordDescription<T, void, std::tuple<>, NoCreator, std::tuple<>>{simpleName, namespaceName};
}

/** A type with a record description. */
template <class T>
concept DescribedRecord = requires { T::describeRecord(); };

/** The description of a record type, evaluated once. */
template <DescribedRecord T>
inline constexpr auto DESCRIPTION = T::describeRecord();

template <DescribedRecord T>
using BaseOf = typename std::remove_cvref_t<decltype(DESCRIPTION<T>)>::BaseType;

template <DescribedRecord T>
inline constexpr bool HAS_CREATOR =
    !std::is_same_v<typename std::remove_cvref_t<decltype(DESCRIPTION<T>)>::CreatorKind, NoCreator>;

template <DescribedRecord T>
inline constexpr std::size_t SUBTYPE_COUNT =
    std::tuple_size_v<typename std::remove_cvref_t<decltype(DESCRIPTION<T>)>::SubtypesType>;

/** Whether values of the type are written with a type property (it has described subtypes). */
template <class T>
inline constexpr bool IS_POLYMORPHIC_BASE = [] {
    if constexpr (DescribedRecord<T>) {
        return SUBTYPE_COUNT<T> > 0;
    } else {
        return false;
    }
}();

namespace detail {

template <class T>
constexpr auto allFieldsBaseFirst() {
    using Base = BaseOf<T>;
    if constexpr (std::is_same_v<Base, void>) {
        return DESCRIPTION<T>.fields;
    } else {
        static_assert(std::is_base_of_v<Base, T>, "the described base must be a base class");
        return std::tuple_cat(allFieldsBaseFirst<Base>(), DESCRIPTION<T>.fields);
    }
}

template <class T>
constexpr auto allFieldsOwnFirst() {
    using Base = BaseOf<T>;
    if constexpr (std::is_same_v<Base, void>) {
        return DESCRIPTION<T>.fields;
    } else {
        return std::tuple_cat(DESCRIPTION<T>.fields, allFieldsOwnFirst<Base>());
    }
}

/** Searches the subtype lists of T's ancestors for T; gives the nearest one's property and id. */
template <class T, class Ancestor>
constexpr std::optional<std::pair<std::string_view, std::string_view>> findTypeId() {
    if constexpr (std::is_same_v<Ancestor, void>) {
        return std::nullopt;
    } else {
        std::optional<std::pair<std::string_view, std::string_view>> found;
        std::apply(
            [&](auto... subtypes) {
                ((std::is_same_v<typename decltype(subtypes)::Type, T> && !found
                      ? (void)(found = std::pair{DESCRIPTION<Ancestor>.typeProperty, subtypes.id})
                      : (void)0),
                 ...);
            },
            DESCRIPTION<Ancestor>.subtypes);
        if (found) {
            return found;
        }
        return findTypeId<T, BaseOf<Ancestor>>();
    }
}

}  // namespace detail

/** Every field of the type and its described bases: base fields first (the JSON order). */
template <DescribedRecord T>
inline constexpr auto ALL_FIELDS_BASE_FIRST = detail::allFieldsBaseFirst<T>();

/** Every field: the type's own first, then each base's (the reflection order). */
template <DescribedRecord T>
inline constexpr auto ALL_FIELDS_OWN_FIRST = detail::allFieldsOwnFirst<T>();

/** The type property and id a subtype is written with, when an ancestor lists it. */
template <DescribedRecord T>
inline constexpr auto TYPE_ID = detail::findTypeId<T, BaseOf<T>>();

}  // namespace quorvane::foundation::reflect
