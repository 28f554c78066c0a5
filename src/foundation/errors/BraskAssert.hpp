#pragma once

#include <memory>
#include <optional>
#include <source_location>
#include <string>

#include "foundation/errors/AssertionError.hpp"

namespace quorvane::foundation::errors {

/** Always-on precondition checks; a failed check throws AssertionError at the caller's site. */
class BraskAssert {
public:
    BraskAssert() = delete;

    static constexpr const char* NOT_NULL_MESSAGE = "Reference must not be null";

    template <class T>
    static void isNotNull(const T* object, const std::string& message = NOT_NULL_MESSAGE,
                          std::source_location site = std::source_location::current()) {
        throwAssertionErrorIfTestFails(object != nullptr, message, site);
    }

    template <class T>
    static void isNotNull(const std::optional<T>& object, const std::string& message = NOT_NULL_MESSAGE,
                          std::source_location site = std::source_location::current()) {
        throwAssertionErrorIfTestFails(object.has_value(), message, site);
    }

    template <class T, class Deleter>
    static void isNotNull(const std::unique_ptr<T, Deleter>& object, const std::string& message = NOT_NULL_MESSAGE,
                          std::source_location site = std::source_location::current()) {
        throwAssertionErrorIfTestFails(object != nullptr, message, site);
    }

    template <class T>
    static void isNotNull(const std::shared_ptr<T>& object, const std::string& message = NOT_NULL_MESSAGE,
                          std::source_location site = std::source_location::current()) {
        throwAssertionErrorIfTestFails(object != nullptr, message, site);
    }

    static void isTrue(bool condition, const std::string& message,
                       std::source_location site = std::source_location::current()) {
        throwAssertionErrorIfTestFails(condition, message, site);
    }

    [[noreturn]] static void fail(const std::string& message,
                                  std::source_location site = std::source_location::current()) {
        throw AssertionError(message, site);
    }

    static void throwAssertionErrorIfTestFails(bool condition, const std::string& message,
                                               std::source_location site = std::source_location::current()) {
        if (!condition) {
            throw AssertionError(message, site);
        }
    }
};

}  // namespace quorvane::foundation::errors
