#pragma once

#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/collections/UnmodifiableCollection.hpp"
#include "foundation/collections/UnmodifiableList.hpp"
#include "foundation/collections/UnmodifiableMap.hpp"
#include "foundation/collections/UnmodifiableSet.hpp"

namespace quorvane::foundation::collections {

/** Set unions, read-only views and the shared read-only empty list and set. */
class CollectionUtils {
public:
    CollectionUtils() = delete;

    template <class T>
    using EmptyList = UnmodifiableList<std::vector<T>>;
    template <class T>
    using EmptySet = UnmodifiableSet<std::unordered_set<T, ElementHash<T>, ElementEqual<T>>>;

    /**
     * A new collection from the factory holding the elements of `first` and then of each
     * further collection in order; absent (null) further collections are skipped.
     */
    template <class Factory, class First, class... More>
    static auto unionCollection(Factory&& factory, const First& first, const More*... more) {
        auto result = factory();
        addAllTo(result, first);
        (addAllTo(result, more), ...);
        return result;
    }

    /** The union as a new hash set. */
    template <class First, class... More>
    static auto unionSet(const First& first, const More*... more) {
        using Element = typename First::value_type;
        return unionCollection([] { return std::unordered_set<Element, ElementHash<Element>, ElementEqual<Element>>(); },
                               first, more...);
    }

    /** Read-only views of the matching kind; a null argument is refused by the view. */
    template <class T, class A>
    static UnmodifiableList<std::vector<T, A>> asUnmodifiable(const std::vector<T, A>* list) {
        return UnmodifiableList<std::vector<T, A>>(list);
    }
    template <class T, class A>
    static UnmodifiableList<std::vector<T, A>> asUnmodifiable(const std::vector<T, A>& list) {
        return asUnmodifiable(&list);
    }
    template <class... A>
    static UnmodifiableSet<std::set<A...>> asUnmodifiable(const std::set<A...>& set) {
        return UnmodifiableSet<std::set<A...>>(&set);
    }
    template <class... A>
    static UnmodifiableSet<std::unordered_set<A...>> asUnmodifiable(const std::unordered_set<A...>& set) {
        return UnmodifiableSet<std::unordered_set<A...>>(&set);
    }
    template <class M>
        requires requires { typename M::mapped_type; }
    static UnmodifiableMap<M> asUnmodifiable(const M& map) {
        return UnmodifiableMap<M>(&map);
    }
    template <class M>
        requires requires { typename M::mapped_type; }
    static UnmodifiableMap<M> asUnmodifiable(const M* map) {
        return UnmodifiableMap<M>(map);
    }
    /** Any other collection: a plain read-only collection view. */
    template <class C>
    static UnmodifiableCollection<C> asUnmodifiableCollection(const C* collection) {
        return UnmodifiableCollection<C>(collection);
    }

    /** The shared empty read-only list (one per element type, made once). */
    template <class T>
    static const EmptyList<T>& emptyList() {
        static const std::vector<T> empty;
        static const EmptyList<T> view(&empty);
        return view;
    }
    /** The shared empty read-only set. */
    template <class T>
    static const EmptySet<T>& emptySet() {
        static const std::unordered_set<T, ElementHash<T>, ElementEqual<T>> empty;
        static const EmptySet<T> view(&empty);
        return view;
    }

private:
    template <class Target, class Source>
    static void addAllTo(Target& target, const Source& source) {
        for (const auto& element : source) {
            if constexpr (requires { target.push_back(element); }) {
                target.push_back(element);
            } else {
                target.insert(element);
            }
        }
    }
    template <class Target, class Source>
    static void addAllTo(Target& target, const Source* source) {
        if (source != nullptr) {
            addAllTo(target, *source);
        }
    }
};

}  // namespace quorvane::foundation::collections
