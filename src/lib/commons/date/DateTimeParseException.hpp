#pragma once

#include "lib/commons/error/Exceptions.hpp"

namespace halvenot::lib::commons::date {

/** A date-time text that does not fit its pattern or names no valid date and time. */
HALVENOT_THROWABLE_TYPE(DateTimeParseException, ::halvenot::lib::commons::error::RuntimeException);

}  // namespace halvenot::lib::commons::date
