#pragma once

#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace quorvane::foundation::errors {

/**
 * Root of everything the tool throws. A throwable has a type name, an optional
 * message (absent is not the same as empty), an optional cause and the place it was
 * created. Ordinary failures derive from Exception; assertion failures from Error, so a
 * handler for ordinary failures never swallows a broken precondition.
 */
class Throwable : public std::exception {
public:
    explicit Throwable(std::source_location site = std::source_location::current());
    explicit Throwable(std::optional<std::string> message,
                       std::source_location site = std::source_location::current());
    Throwable(std::optional<std::string> message, const Throwable& cause,
              std::source_location site = std::source_location::current());

    Throwable(const Throwable&) = default;
    Throwable& operator=(const Throwable&) = default;
    ~Throwable() override;

    virtual std::string_view typeName() const noexcept = 0;
    /** A copy of the same dynamic type, used to keep causes alive. */
    virtual std::shared_ptr<const Throwable> clone() const = 0;
    /** Throws a copy of this throwable with its dynamic type. */
    [[noreturn]] virtual void raise() const = 0;

    const std::optional<std::string>& getMessage() const noexcept { return message_; }
    const Throwable* getCause() const noexcept { return cause_.get(); }
    const std::source_location& site() const noexcept { return site_; }

    /** The type name, and ": " with the message when there is one. */
    std::string toString() const;

    /**
     * The printed form of the failure: the text form, the throw site, then each cause
     * as "Caused by: " with its own text form and site.
     */
    std::string stackTrace() const;

    const char* what() const noexcept override;

protected:
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }

private:
    std::optional<std::string> message_;
    std::shared_ptr<const Throwable> cause_;
    std::source_location site_;
    mutable std::string what_;
};

/** Gives a throwable type its name, copy and rethrow without repeating them per type. */
template <class Derived, class Base>
class ThrowableType : public Base {
public:
    using Base::Base;

    std::string_view typeName() const noexcept override { return Derived::TYPE_NAME; }

    std::shared_ptr<const Throwable> clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }

    [[noreturn]] void raise() const override { throw static_cast<const Derived&>(*this); }

    /** A throwable made from its cause alone: the cause's text form is its message. */
    static Derived fromCause(const Throwable& cause, std::source_location site = std::source_location::current()) {
        return Derived(cause.toString(), cause, site);
    }
};

}  // namespace quorvane::foundation::errors

/** Declares a throwable type `Name` deriving from `Base` whose type name is "Name". */
#define HALVENOT_THROWABLE_TYPE(Name, Base)                                        \
    class Name : public quorvane::foundation::errors::ThrowableType<Name, Base> { \
    public:                                                                        \
        using quorvane::foundation::errors::ThrowableType<Name, Base>::ThrowableType; \
        static constexpr std::string_view TYPE_NAME = #Name;                       \
    }
