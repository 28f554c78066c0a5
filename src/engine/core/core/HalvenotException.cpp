/*
 * Builds the text of an exception that wraps a cause.
 */
#include "engine/core/core/HalvenotException.hpp"

namespace halvenot::engine::core::core {

std::string HalvenotException::createMessage(const std::string& message, const lib::commons::error::Throwable* cause) {
    if (cause == nullptr || !cause->getMessage()) {
        return message;
    }
    // "Load failed" with cause message "no file" gives "Load failed[no file]".
    return message + "[" + *cause->getMessage() + "]";
}

}  // namespace halvenot::engine::core::core
