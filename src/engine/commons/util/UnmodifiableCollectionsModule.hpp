#pragma once

#include <memory>
#include <utility>

#include "engine/commons/util/JsonCodec.hpp"
#include "engine/commons/util/JsonReadThenConvert.hpp"
#include "lib/commons/collections/UnmodifiableCollection.hpp"
#include "lib/commons/collections/UnmodifiableList.hpp"
#include "lib/commons/collections/UnmodifiableMap.hpp"
#include "lib/commons/collections/UnmodifiableSet.hpp"

namespace halvenot::engine::commons::util {

/**
 * The read-only wrappers in JSON: written like the container they wrap (an array, or an
 * object for a map); read by reading that container under the shared rules (elements
 * in order, a set keeping the first of equal elements, a map the later value of a
 * repeated name) and wrapping the result, which the wrapper then owns.
 */
class UnmodifiableCollectionsModule {
public:
    /** Reading of one wrapper type W over the container type Wrapped. */
    template <class W, class Wrapped>
    class UnmodifiableCollectionDeserializer {
    public:
        /** The wrapper over an empty container: the value of a JSON null where a wrapper must be present. */
        static W empty() { return W(std::make_shared<const Wrapped>()); }
        /** The wrapper that owns the container read. */
        static W convert(Wrapped&& read) { return W(std::make_shared<const Wrapped>(std::move(read))); }

        /** At "{" or "[": reads the wrapped container, then hands the wrapper to the parent. */
        static void start(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
            JsonReadThenConvert<Wrapped, UnmodifiableCollectionDeserializer>::start(context, isObject, form, parent);
        }
    };

    /** The codec of a wrapper W over Wrapped; the specialisations below name the four wrappers. */
    template <class W, class Wrapped>
    struct WrapperCodec {
        using Deserializer = UnmodifiableCollectionDeserializer<W, Wrapped>;

        static void write(JsonWriter& writer, const W& wrapper, const JsonOptions& options, EValueForm form) {
            JsonValueCodec<Wrapped>::write(writer, wrapper.wrapped(), options, form);
        }
        static W fromScalar(const JsonScalar& scalar, JsonReadContext& context, EValueForm) {
            if (!scalar.isNull()) {
                JsonScalarConversions::mismatch(context, reflect::declaredTypeDescriptor<W>().simpleName, scalar.kindName());
            }
            return Deserializer::empty();
        }
        static void startContainer(JsonReadContext& context, bool isObject, EValueForm form, JsonReadFrame* parent) {
            Deserializer::start(context, isObject, form, parent);
        }
    };
};

template <class C>
struct JsonValueCodec<lib::commons::collections::UnmodifiableCollection<C>>
    : UnmodifiableCollectionsModule::WrapperCodec<lib::commons::collections::UnmodifiableCollection<C>, C> {};

template <class L>
struct JsonValueCodec<lib::commons::collections::UnmodifiableList<L>>
    : UnmodifiableCollectionsModule::WrapperCodec<lib::commons::collections::UnmodifiableList<L>, L> {};

template <class S>
struct JsonValueCodec<lib::commons::collections::UnmodifiableSet<S>>
    : UnmodifiableCollectionsModule::WrapperCodec<lib::commons::collections::UnmodifiableSet<S>, S> {};

template <class M>
struct JsonValueCodec<lib::commons::collections::UnmodifiableMap<M>>
    : UnmodifiableCollectionsModule::WrapperCodec<lib::commons::collections::UnmodifiableMap<M>, M> {};

}  // namespace halvenot::engine::commons::util
