#pragma once

#include "foundation/errors/HalvenotException.hpp"

namespace quorvane::json {

/** A JSON text could not be read into a record (or failed a check of what was read). */
HALVENOT_THROWABLE_TYPE(JsonSerializationException, quorvane::foundation::errors::HalvenotException);

}  // namespace quorvane::json
