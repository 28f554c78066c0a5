/*
 * Turns an exit status into a thrown ExitRequest that unwinds the caller.
 */
#include "build/cli/ExitHelper.hpp"

namespace quorvane::build::cli {

void ExitHelper::exit(int status) {
    throw ExitRequest(status);
}

}  // namespace quorvane::build::cli
