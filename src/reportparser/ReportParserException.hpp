#pragma once

#include "lib/commons/error/Exceptions.hpp"

namespace quorvane::reportparser {

/** A coverage report that its parser cannot read. Not part of the checked JSON family. */
HALVENOT_THROWABLE_TYPE(ReportParserException, ::halvenot::lib::commons::error::Exception);

}  // namespace quorvane::reportparser
