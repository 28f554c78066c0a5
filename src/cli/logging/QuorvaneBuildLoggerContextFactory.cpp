#include "cli/logging/QuorvaneBuildLoggerContextFactory.hpp"

#include "foundation/logging/LoggerFactory.hpp"

namespace quorvane::cli::logging {

void QuorvaneBuildLoggerContextFactory::install() {
    quorvane::foundation::logging::LoggerFactory::installContext(QuorvaneBuildLoggerContextFactory().getContext());
}

}  // namespace quorvane::cli::logging
