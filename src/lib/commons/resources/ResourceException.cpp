/*
 * The factory is defined here because getAbsolutePath needs the full Resource type, which the
 * exception's header only declares.
 */
#include "lib/commons/resources/ResourceException.hpp"

#include "lib/commons/resources/Resource.hpp"

namespace halvenot::lib::commons::resources {

ResourceException ResourceException::newLoadFailed(const Resource& resource, const error::IOException& cause) {
    return ResourceException("Failed to read resource " + resource.getAbsolutePath(), cause);
}

}  // namespace halvenot::lib::commons::resources
