#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <unordered_set>

#include "foundation/collections/CollectionMap.hpp"
#include "foundation/errors/BraskAssert.hpp"
#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::foundation::collections {

namespace detail {

template <class V>
constexpr bool IS_REFERENCE_LIKE = std::is_pointer_v<V> || requires(const V& value) {
    typename V::element_type;
    value.get();
};

}  // namespace detail

/** How a SetMap compares the values of one key. */
enum class ESetFactory {
    /** By the values' own equality and hash (ElementTraits). */
    HASHSET,
    /** By identity: pointers are the same only when they point to the same object; values added are all distinct. */
    IDENTITY_HASHSET,
};

/** Hashing of a SetMap's values under its factory. */
template <class V>
struct SetMapHash {
    ESetFactory factory = ESetFactory::HASHSET;
    std::size_t operator()(const V& value) const {
        if constexpr (detail::IS_REFERENCE_LIKE<V>) {
            if (factory == ESetFactory::IDENTITY_HASHSET) {
                return std::hash<const void*>{}(static_cast<const void*>(&*value));
            }
        }
        return ElementHash<V>{}(value);
    }
};

/** Equality of a SetMap's values under its factory (identity compares addresses). */
template <class V>
struct SetMapEqual {
    ESetFactory factory = ESetFactory::HASHSET;
    bool operator()(const V& left, const V& right) const {
        if (factory == ESetFactory::IDENTITY_HASHSET) {
            if constexpr (detail::IS_REFERENCE_LIKE<V>) {
                return static_cast<const void*>(&*left) == static_cast<const void*>(&*right);
            } else {
                return &left == &right;
            }
        }
        return ElementEqual<V>{}(left, right);
    }
};

template <class V>
using SetMapValues = std::unordered_set<V, SetMapHash<V>, SetMapEqual<V>>;

/** A multi-map with one set per key; the factory decides how values are compared. */
template <class K, class V>
class SetMap : public CollectionMap<K, V, SetMapValues<V>> {
public:
    static constexpr std::string_view TYPE_SIMPLE_NAME = "SetMap";
    using ESetFactory = quorvane::foundation::collections::ESetFactory;

    explicit SetMap(ESetFactory setFactory) : setFactory_(setFactory) {}
    /** Hash sets, filled from a map of collections (entries with an absent collection skipped). */
    template <class OtherMap>
        requires(!std::is_same_v<OtherMap, ESetFactory>)
    explicit SetMap(const OtherMap& map) : setFactory_(ESetFactory::HASHSET) {
        this->addAll(map);
    }

    ESetFactory getSetFactory() const { return setFactory_; }

protected:
    SetMapValues<V> createNewCollection() const override {
        switch (setFactory_) {
            case ESetFactory::HASHSET:
            case ESetFactory::IDENTITY_HASHSET:
                return SetMapValues<V>(0, SetMapHash<V>{setFactory_}, SetMapEqual<V>{setFactory_});
        }
        quorvane::foundation::errors::BraskAssert::fail("");
    }

private:
    ESetFactory setFactory_;
};

}  // namespace quorvane::foundation::collections

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::foundation::collections::ESetFactory> {
    static constexpr std::string_view typeName = "ESetFactory";
    static constexpr std::array<std::string_view, 2> names = {"HASHSET", "IDENTITY_HASHSET"};
};
