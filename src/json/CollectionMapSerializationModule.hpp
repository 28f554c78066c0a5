#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/collections/CollectionMap.hpp"
#include "foundation/collections/ListMap.hpp"
#include "foundation/collections/SetMap.hpp"
#include "json/JsonCodec.hpp"
#include "json/JsonReadThenConvert.hpp"

namespace quorvane::json {

/**
 * Multi-maps in JSON: an object with one member per key whose value is the array of the
 * key's elements (an empty array for a key without elements; members in no defined
 * order). ListMap and SetMap are read back from that form: a member that is null leaves
 * its key out, a repeated member name takes the later array, a SetMap's equal elements
 * collapse. A value declared as the abstract CollectionMap has no reading.
 */
class CollectionMapSerializationModule {
public:
    /** Writes any multi-map. */
    template <class K, class V, class C>
    static void writeCollectionMap(JsonWriter& writer, const quorvane::foundation::collections::CollectionMap<K, V, C>& map,
                                   const JsonOptions& options, EValueForm form) {
        writer.startObject();
        for (const auto& [key, collection] : map) {
            writer.key(JsonMapKey<K>::write(key));
            writer.startArray();
            for (const auto& element : collection) {
                writeJsonValue<V>(writer, element, options, form);
            }
            writer.endArray();
        }
        writer.endObject();
    }

    /** Reading of the multi-map M with keys K and elements V: as a map of arrays, then filled in. */
    template <class M, class K, class V>
    class CollectionMapDeserializerBase {
    public:
        /** What is read first: a null member keeps an absent array, so that its key is left out. */
        using ReadingType = std::map<K, std::optional<std::vector<V>>>;

        static M convert(ReadingType&& read) {
            M map = create();
            map.addAll(read);
            return map;
        }
        static void start(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
            JsonReadThenConvert<ReadingType, CollectionMapDeserializerBase>::start(context, isObject, form, parent);
        }
        static M create() {
            // A SetMap holds hash sets; a ListMap array lists.
            if constexpr (requires(const M& map) { map.getSetFactory(); }) {
                return M(quorvane::foundation::collections::ESetFactory::HASHSET);
            } else {
                return M();
            }
        }
    };

    template <class M, class K, class V>
    struct MultiMapCodec {
        using Deserializer = CollectionMapDeserializerBase<M, K, V>;

        static void write(JsonWriter& writer, const M& map, const JsonOptions& options, EValueForm form) {
            writeCollectionMap(writer, map, options, form);
        }
        static M fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
            if (!scalar.isNull()) {
                JsonScalarConversions::mismatch(context, reflect::declaredTypeDescriptor<M>().simpleName, scalar.kindName());
            }
            return Deserializer::create();
        }
        static void startContainer(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
            Deserializer::start(context, isObject, form, parent);
        }
    };
};

template <class K, class V>
struct JsonValueCodec<quorvane::foundation::collections::ListMap<K, V>>
    : CollectionMapSerializationModule::MultiMapCodec<quorvane::foundation::collections::ListMap<K, V>, K, V> {};

template <class K, class V>
struct JsonValueCodec<quorvane::foundation::collections::SetMap<K, V>>
    : CollectionMapSerializationModule::MultiMapCodec<quorvane::foundation::collections::SetMap<K, V>, K, V> {};

}  // namespace quorvane::json
