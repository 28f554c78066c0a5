#include "cli/shell/ExitHelper.hpp"

namespace quorvane::cli::shell {

void ExitHelper::exit(int status) {
    throw ExitRequest(status);
}

}  // namespace quorvane::cli::shell
