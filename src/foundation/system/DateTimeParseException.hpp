#pragma once

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::foundation::system {

/** A date-time text that does not fit its pattern or names no valid date and time. */
HALVENOT_THROWABLE_TYPE(DateTimeParseException, quorvane::foundation::errors::RuntimeException);

}  // namespace quorvane::foundation::system
