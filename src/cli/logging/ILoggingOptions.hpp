#pragma once

#include "cli/logging/ILoggingCategory.hpp"

namespace quorvane::cli::logging {

/** The logging categories the command line asks for. */
template <ILoggingCategory E>
class ILoggingOptions {
public:
    virtual ~ILoggingOptions() = default;
    /** Categories whose loggers print every call that is not trace-level. */
    virtual CategorySet<E> getDebugCategories() const = 0;
    /** Categories whose loggers print every call, trace-level included. */
    virtual CategorySet<E> getTraceCategories() const = 0;
};

}  // namespace quorvane::cli::logging
