#pragma once

#include "lib/commons/error/Exceptions.hpp"

namespace halvenot::lib::commons::assertion {

/** A failed precondition check; never handled as an ordinary command failure. */
HALVENOT_THROWABLE_TYPE(AssertionError, ::halvenot::lib::commons::error::Error);

}  // namespace halvenot::lib::commons::assertion
