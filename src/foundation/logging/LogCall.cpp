#include "foundation/logging/LogCall.hpp"

namespace quorvane::foundation::logging {

namespace {

thread_local const LogCall* currentCall = nullptr;

/** Attaches a call for the lifetime of the scope; nested calls restore the outer one. */
class Attachment {
public:
    explicit Attachment(const LogCall& call) : previous_(currentCall) { currentCall = &call; }
    ~Attachment() { currentCall = previous_; }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    const LogCall* previous_;
};

}  // namespace

const LogCall* LogCall::current() {
    return currentCall;
}

void LogCall::log(spdlog::logger& logger, spdlog::level::level_enum level, std::string_view message,
                  const Marker* marker, const quorvane::foundation::errors::Throwable* error, std::source_location location) {
    if (!logger.should_log(level)) {
        return;
    }
    LogCall call{marker, error};
    Attachment attachment(call);
    logger.log(toSourceLoc(location), level, spdlog::string_view_t(message.data(), message.size()));
}

void LogCall::throwing(spdlog::logger& logger, const quorvane::foundation::errors::Throwable& error, std::source_location location) {
    log(logger, spdlog::level::err, "Throwing", &Marker::throwing(), &error, location);
}

spdlog::source_loc LogCall::toSourceLoc(const std::source_location& location) {
    return spdlog::source_loc{location.file_name(), static_cast<int>(location.line()), location.function_name()};
}

}  // namespace quorvane::foundation::logging
