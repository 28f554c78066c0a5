#include "cli/logging/UserLogUtils.hpp"

#include <iostream>

#include "foundation/logging/LogCall.hpp"
#include "foundation/logging/NamedLogger.hpp"

namespace quorvane::cli::logging {

using quorvane::foundation::logging::LogCall;
using quorvane::foundation::logging::LoggerFactory;

namespace {

#if defined(_WIN32)
constexpr std::string_view LINE_SEPARATOR = "\r\n";
#else
constexpr std::string_view LINE_SEPARATOR = "\n";
#endif

}  // namespace

void UserLogUtils::notifyMessage(std::string_view message) {
    writeLine(out(), message);
}

void UserLogUtils::notifyErrorWithoutStackTrace(std::string_view message) {
    writeLine(err(), message);
}

void UserLogUtils::notifyErrorWithStackTrace(std::string_view message,
                                             const quorvane::foundation::errors::Throwable& error) {
    writeLine(err(), message);
    LogCall::throwing(LOG(), error);
}

void UserLogUtils::writeLine(std::ostream& stream, std::string_view message) {
    stream << message << LINE_SEPARATOR;
    stream.flush();
}

std::ostream& UserLogUtils::out() {
    static std::ostream& stream = std::cout;
    return stream;
}

std::ostream& UserLogUtils::err() {
    static std::ostream& stream = std::cerr;
    return stream;
}

spdlog::logger& UserLogUtils::LOG() {
    return quorvane::foundation::logging::namedLogger<LOGGER_NAME>();
}

}  // namespace quorvane::cli::logging
