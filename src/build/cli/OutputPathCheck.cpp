/*
 * Tests whether an output path is taken and pairs a true answer with a user message.
 */
#include "build/cli/OutputPathCheck.hpp"

#include <system_error>

#include "build/cli/logging/UserLogUtils.hpp"

namespace quorvane::build::cli {

bool OutputPathCheck::refuseExistingOutput(const std::filesystem::path& outputFile) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts too.
    if (!std::filesystem::exists(std::filesystem::symlink_status(outputFile, error))) {
        return false;
    }
    logging::UserLogUtils::notifyErrorWithoutStackTrace("File for output path already exists and will not be overridden.");
    return true;
}

}  // namespace quorvane::build::cli
