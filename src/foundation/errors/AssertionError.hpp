#pragma once

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::errors {

/** A failed precondition check; never handled as an ordinary command failure. */
HALVENOT_THROWABLE_TYPE(AssertionError, quorvane::foundation::errors::Error);

}  // namespace quorvane::foundation::errors
