/*
 * Creates a temporary factory and installs the context obtained from it as the one the logging
 * facade uses.
 */
#include "build/cli/logging/QuorvaneBuildLoggerContextFactory.hpp"

#include "lib/commons/logging/LoggerFactory.hpp"

namespace quorvane::build::cli::logging {

void QuorvaneBuildLoggerContextFactory::install() {
    halvenot::lib::commons::logging::LoggerFactory::installContext(QuorvaneBuildLoggerContextFactory().getContext());
}

}  // namespace quorvane::build::cli::logging
