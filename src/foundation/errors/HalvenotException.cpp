#include "foundation/errors/HalvenotException.hpp"

namespace quorvane::foundation::errors {

std::string HalvenotException::createMessage(const std::string& message, const quorvane::foundation::errors::Throwable* cause) {
    if (cause == nullptr || !cause->getMessage()) {
        return message;
    }
    return message + "[" + *cause->getMessage() + "]";
}

}  // namespace quorvane::foundation::errors
