#pragma once

#include "lib/commons/error/Exceptions.hpp"

namespace quorvane::reportparser::jlink {

/** A CSV row that the reader refuses: malformed quoting, a wrong cell count or a cell that does not convert. */
HALVENOT_THROWABLE_TYPE(CsvReaderException, ::halvenot::lib::commons::error::RuntimeException);

}  // namespace quorvane::reportparser::jlink
