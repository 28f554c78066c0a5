#pragma once

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::formats::jlink {

/** A CSV row that the reader refuses: malformed quoting, a wrong cell count or a cell that does not convert. */
HALVENOT_THROWABLE_TYPE(CsvReaderException, quorvane::foundation::errors::RuntimeException);

}  // namespace quorvane::formats::jlink
