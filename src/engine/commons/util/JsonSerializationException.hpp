#pragma once

#include "engine/core/core/HalvenotException.hpp"

namespace halvenot::engine::commons::util {

/** A JSON text could not be read into a record (or failed a check of what was read). */
HALVENOT_THROWABLE_TYPE(JsonSerializationException, ::halvenot::engine::core::core::HalvenotException);

}  // namespace halvenot::engine::commons::util
