#pragma once

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::resources {

class Resource;

/** An embedded resource that could not be read; the I/O error is its cause. */
class ResourceException
    : public quorvane::foundation::errors::ThrowableType<ResourceException, quorvane::foundation::errors::RuntimeException> {
public:
    using ThrowableType::ThrowableType;
    static constexpr std::string_view TYPE_NAME = "ResourceException";

    /** "Failed to read resource " and the resource's absolute path, with the error as cause. */
    static ResourceException newLoadFailed(const Resource& resource, const quorvane::foundation::errors::IOException& cause);
};

}  // namespace quorvane::foundation::resources
