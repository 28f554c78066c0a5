#include "foundation/resources/ResourceException.hpp"

#include "foundation/resources/Resource.hpp"

namespace quorvane::foundation::resources {

ResourceException ResourceException::newLoadFailed(const Resource& resource, const quorvane::foundation::errors::IOException& cause) {
    return ResourceException("Failed to read resource " + resource.getAbsolutePath(), cause);
}

}  // namespace quorvane::foundation::resources
