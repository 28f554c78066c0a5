#pragma once

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::formats {

/** A coverage report that its parser cannot read. Not part of the checked JSON family. */
HALVENOT_THROWABLE_TYPE(ReportParserException, quorvane::foundation::errors::Exception);

}  // namespace quorvane::formats
