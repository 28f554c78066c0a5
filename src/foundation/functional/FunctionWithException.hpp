#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "foundation/errors/Throwable.hpp"

namespace quorvane::foundation::functional {

/**
 * A function from T to R whose apply() may fail with a failure of kind E (or one
 * derived from it). C++ does not check what a function throws; the kind documents the
 * contract, and callers such as JsonUtils::safeConvert translate exactly that family.
 */
template <class T, class R, class E>
class FunctionWithException {
    static_assert(std::is_base_of_v<quorvane::foundation::errors::Throwable, E>, "the failure kind must be a Throwable");

public:
    using Input = T;
    using Result = R;
    using Failure = E;

    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, FunctionWithException> && std::is_invocable_r_v<R, F&, T>)
    FunctionWithException(F function) : function_(std::move(function)) {}  // NOLINT: converting by design

    R apply(T input) const { return function_(std::forward<T>(input)); }
    R operator()(T input) const { return apply(std::forward<T>(input)); }

private:
    std::function<R(T)> function_;
};

}  // namespace quorvane::foundation::functional
