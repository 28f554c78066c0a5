#pragma once

#include "lib/commons/error/Exceptions.hpp"

namespace halvenot::lib::commons::resources {

class Resource;

/** An embedded resource that could not be read; the I/O error is its cause. */
class ResourceException
    : public error::ThrowableType<ResourceException, error::RuntimeException> {
public:
    using ThrowableType::ThrowableType;
    static constexpr std::string_view TYPE_NAME = "ResourceException";

    /** "Failed to read resource " and the resource's absolute path, with the error as cause. */
    static ResourceException newLoadFailed(const Resource& resource, const error::IOException& cause);
};

}  // namespace halvenot::lib::commons::resources
