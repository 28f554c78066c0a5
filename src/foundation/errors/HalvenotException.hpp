#pragma once

#include <optional>
#include <source_location>
#include <string>

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::errors {

/**
 * The checked base of the tool's own failure family. With a cause, the message is the
 * given message followed directly by "[", the cause's message and "]" (see createMessage).
 */
class HalvenotException : public quorvane::foundation::errors::ThrowableType<HalvenotException, quorvane::foundation::errors::Exception> {
    using Base = quorvane::foundation::errors::ThrowableType<HalvenotException, quorvane::foundation::errors::Exception>;

public:
    static constexpr std::string_view TYPE_NAME = "HalvenotException";

    explicit HalvenotException(std::string message, std::source_location site = std::source_location::current())
        : Base(std::move(message), site) {}
    HalvenotException(const std::string& message, const quorvane::foundation::errors::Throwable& cause,
                      std::source_location site = std::source_location::current())
        : Base(createMessage(message, &cause), cause, site) {}

    /** The message, plus "[" cause message "]" when there is a cause that has a message. */
    static std::string createMessage(const std::string& message, const quorvane::foundation::errors::Throwable* cause);
};

}  // namespace quorvane::foundation::errors
