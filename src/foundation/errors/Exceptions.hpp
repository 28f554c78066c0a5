#pragma once

#include "foundation/errors/Throwable.hpp"

/**
 * The ordinary failure kinds. Everything a command may report as a failed run derives
 * from Exception; broken preconditions are AssertionError (see BraskAssert), which
 * does not.
 */
namespace quorvane::foundation::errors {

HALVENOT_THROWABLE_TYPE(Exception, Throwable);

HALVENOT_THROWABLE_TYPE(IOException, Exception);
HALVENOT_THROWABLE_TYPE(FileNotFoundException, IOException);
HALVENOT_THROWABLE_TYPE(EOFException, IOException);

HALVENOT_THROWABLE_TYPE(RuntimeException, Exception);
HALVENOT_THROWABLE_TYPE(IllegalArgumentException, RuntimeException);
HALVENOT_THROWABLE_TYPE(NumberFormatException, IllegalArgumentException);
HALVENOT_THROWABLE_TYPE(IllegalStateException, RuntimeException);
HALVENOT_THROWABLE_TYPE(NullReferenceException, RuntimeException);
HALVENOT_THROWABLE_TYPE(UnsupportedOperationException, RuntimeException);
HALVENOT_THROWABLE_TYPE(IndexOutOfBoundsException, RuntimeException);
HALVENOT_THROWABLE_TYPE(NoSuchElementException, RuntimeException);
HALVENOT_THROWABLE_TYPE(TypeCastException, RuntimeException);

/** Root of failures that are not ordinary errors of a run (broken preconditions). */
HALVENOT_THROWABLE_TYPE(Error, Throwable);

}  // namespace quorvane::foundation::errors
