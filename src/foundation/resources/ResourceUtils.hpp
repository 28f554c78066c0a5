#pragma once

#include <string>

#include "foundation/resources/ResourceContext.hpp"

namespace quorvane::foundation::resources {

/** Where the resources of a type lie in the resource table. */
class ResourceUtils {
public:
    ResourceUtils() = delete;

    /** The namespace of the context with every "::" replaced by "/". */
    static std::string getPackageResourcePath(const ResourceContext& context);

    template <class T>
    static std::string getPackageResourcePath() {
        return getPackageResourcePath(ResourceContext::of<T>());
    }
};

}  // namespace quorvane::foundation::resources
