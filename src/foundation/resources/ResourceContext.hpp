#pragma once

#include <string>
#include <string_view>

namespace quorvane::foundation::resources {

namespace detail {

/** The qualified name of T as the compiler spells it, e.g. "quorvane::formats::dotcover::Foo". */
template <class T>
constexpr std::string_view qualifiedTypeName() {
    // "... [with T = ns::Foo; ...]" (g++) or "... [T = ns::Foo]" (clang)
    std::string_view function = __PRETTY_FUNCTION__;
    std::size_t start = function.find("T = ") + 4;
    std::size_t end = function.find_first_of(";]", start);
    return function.substr(start, end - start);
}

/** The namespace part of a qualified name ("" at global scope); template arguments are ignored. */
constexpr std::string_view namespaceOf(std::string_view qualifiedName) {
    qualifiedName = qualifiedName.substr(0, qualifiedName.find('<'));
    std::size_t last = qualifiedName.rfind("::");
    return last == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, last);
}

}  // namespace detail

/**
 * The type relative to which a resource name is given, by the namespace that holds it.
 * Resource names relative to a context lie below the context's namespace path: the
 * namespace with "::" written as "/" (quorvane::formats::dotcover gives
 * quorvane/formats/dotcover), so a resource "x.dtd" of a type in that
 * namespace is the file resources/quorvane/formats/dotcover/x.dtd.
 * Context types are declared at namespace scope.
 */
class ResourceContext {
public:
    /** The context of type T: its enclosing namespace. */
    template <class T>
    static constexpr ResourceContext of() {
        return ResourceContext(detail::namespaceOf(detail::qualifiedTypeName<T>()));
    }

    /** A context named by its namespace text, such as "quorvane::formats::dotcover". */
    explicit constexpr ResourceContext(std::string_view namespaceName) : namespaceName_(namespaceName) {}

    constexpr std::string_view getNamespaceName() const { return namespaceName_; }

    bool operator==(const ResourceContext&) const = default;

private:
    std::string_view namespaceName_;
};

}  // namespace quorvane::foundation::resources
