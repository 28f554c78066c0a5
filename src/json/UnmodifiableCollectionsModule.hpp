#pragma once

#include <memory>
#include <utility>

#include "foundation/collections/UnmodifiableCollection.hpp"
#include "foundation/collections/UnmodifiableList.hpp"
#include "foundation/collections/UnmodifiableMap.hpp"
#include "foundation/collections/UnmodifiableSet.hpp"
#include "json/JsonCodec.hpp"
#include "json/JsonReadThenConvert.hpp"

namespace quorvane::json {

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
struct JsonValueCodec<quorvane::foundation::collections::UnmodifiableCollection<C>>
    : UnmodifiableCollectionsModule::WrapperCodec<quorvane::foundation::collections::UnmodifiableCollection<C>, C> {};

template <class L>
struct JsonValueCodec<quorvane::foundation::collections::UnmodifiableList<L>>
    : UnmodifiableCollectionsModule::WrapperCodec<quorvane::foundation::collections::UnmodifiableList<L>, L> {};

template <class S>
struct JsonValueCodec<quorvane::foundation::collections::UnmodifiableSet<S>>
    : UnmodifiableCollectionsModule::WrapperCodec<quorvane::foundation::collections::UnmodifiableSet<S>, S> {};

template <class M>
struct JsonValueCodec<quorvane::foundation::collections::UnmodifiableMap<M>>
    : UnmodifiableCollectionsModule::WrapperCodec<quorvane::foundation::collections::UnmodifiableMap<M>, M> {};

}  // namespace quorvane::json
