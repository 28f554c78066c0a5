#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/io/InputStream.hpp"
#include "foundation/resources/EmbeddedResourceTable.hpp"
#include "foundation/resources/ResourceContext.hpp"

namespace quorvane::foundation::resources {

/**
 * A handle to an entry of the embedded resource table. A path with a leading "/" is
 * absolute ("/version.txt" is the entry "version.txt"); any other path lies below the
 * namespace path of its context (see ResourceContext). Handles are equal when they name
 * the same entry, whatever their context, and order by absolute path.
 */
class Resource {
public:
    /** The resource at the path relative to the context, or none when the table has no such entry. */
    static std::optional<Resource> asOptional(const ResourceContext& context, std::string_view path);
    /** The resource at the path; an AssertionError "<absolute path> does not exist!" when absent. */
    static Resource of(const ResourceContext& context, std::string_view path);

    template <class Context>
    static std::optional<Resource> asOptional(std::string_view path) {
        return asOptional(ResourceContext::of<Context>(), path);
    }
    template <class Context>
    static Resource of(std::string_view path) {
        return of(ResourceContext::of<Context>(), path);
    }

    /** The table name of a path given relative to a context. */
    static std::string getAbsolutePath(const ResourceContext& context, std::string_view path);
    std::string getAbsolutePath() const { return getAbsolutePath(context_, path_); }

    /** A new stream over the entry's bytes as stored; the caller closes it. */
    std::unique_ptr<quorvane::foundation::io::InputStream> getAsStream() const;
    /** The entry's text (a byte-order mark selects the encoding, else UTF-8) with every line break as LF. */
    std::string getContent() const;
    /** The entry's text with line breaks as stored. */
    std::string getContentAsRawString() const;

    /** The last segment of the path. */
    std::string getName() const;
    std::string toString() const { return getName(); }

    const ResourceContext& getContext() const { return context_; }
    const std::string& getPath() const { return path_; }

    bool operator==(const Resource& other) const;
    /** Negative, zero or positive as the absolute paths compare in UTF-16 code units. */
    int compareTo(const Resource& other) const;
    bool operator<(const Resource& other) const { return compareTo(other) < 0; }
    std::size_t hashCode() const;

private:
    Resource(ResourceContext context, std::string path, const EmbeddedResource* entry)
        : context_(context), path_(std::move(path)), entry_(entry) {}

    ResourceContext context_;
    std::string path_;
    const EmbeddedResource* entry_;  // the locator: one per table entry
};

}  // namespace quorvane::foundation::resources

template <>
struct std::hash<quorvane::foundation::resources::Resource> {
    std::size_t operator()(const quorvane::foundation::resources::Resource& resource) const {
        return resource.hashCode();
    }
};
