#pragma once

#include <vector>

#include "foundation/collections/CollectionMap.hpp"

namespace quorvane::foundation::collections {

/** A multi-map with one list per key: values in the order added, duplicates kept. */
template <class K, class V>
class ListMap : public CollectionMap<K, V, std::vector<V>> {
public:
    static constexpr std::string_view TYPE_SIMPLE_NAME = "ListMap";

    ListMap() = default;
    /** Filled from a map of collections (entries with an absent collection skipped). */
    template <class OtherMap>
    explicit ListMap(const OtherMap& map) {
        this->addAll(map);
    }

protected:
    std::vector<V> createNewCollection() const override { return {}; }
};

}  // namespace quorvane::foundation::collections
