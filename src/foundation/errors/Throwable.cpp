#include "foundation/errors/Throwable.hpp"

namespace quorvane::foundation::errors {

namespace {

void appendSite(std::string& out, const std::source_location& site) {
    out += "\n\tat ";
    out += site.function_name();
    out += " (";
    std::string_view file = site.file_name();
    if (auto slash = file.rfind('/'); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    out += file;
    out += ':';
    out += std::to_string(site.line());
    out += ')';
}

}  // namespace

Throwable::Throwable(std::source_location site) : site_(site) {}

Throwable::Throwable(std::optional<std::string> message, std::source_location site)
    : message_(std::move(message)), site_(site) {}

Throwable::Throwable(std::optional<std::string> message, const Throwable& cause, std::source_location site)
    : message_(std::move(message)), cause_(cause.clone()), site_(site) {}

Throwable::~Throwable() = default;

std::string Throwable::toString() const {
    std::string text(typeName());
    if (message_) {
        text += ": ";
        text += *message_;
    }
    return text;
}

std::string Throwable::stackTrace() const {
    std::string out = toString();
    appendSite(out, site_);
    for (const Throwable* cause = getCause(); cause != nullptr; cause = cause->getCause()) {
        out += "\nCaused by: ";
        out += cause->toString();
        appendSite(out, cause->site());
    }
    return out;
}

const char* Throwable::what() const noexcept {
    try {
        what_ = toString();
        return what_.c_str();
    } catch (...) {
        return "Throwable";
    }
}

}  // namespace quorvane::foundation::errors
