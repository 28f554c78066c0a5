#include "cli/coverage/ReportFileException.hpp"

namespace quorvane::cli::coverage {

using quorvane::foundation::errors::Throwable;

namespace {

/** The text form of the failure, then every cause as "Caused by: " and its text form. */
std::string describeChain(const Throwable& failure) {
    std::string text = failure.toString();
    for (const Throwable* cause = failure.getCause(); cause != nullptr; cause = cause->getCause()) {
        text += "\nCaused by: ";
        text += cause->toString();
    }
    return text;
}

}  // namespace

ReportFileException ReportFileException::of(const std::filesystem::path& path, const Throwable& failure) {
    return ReportFileException("Cannot read the coverage report " + path.string(), failure);
}

std::string ReportFileException::describe(const Throwable& failure) {
    const auto* reportFailure = dynamic_cast<const ReportFileException*>(&failure);
    if (reportFailure == nullptr || reportFailure->getCause() == nullptr) {
        return describeChain(failure);
    }
    return reportFailure->getMessage().value_or("") + ": " + describeChain(*reportFailure->getCause());
}

}  // namespace quorvane::cli::coverage
