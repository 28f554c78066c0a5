#include "foundation/logging/LoggerFactory.hpp"

#include <map>
#include <mutex>

namespace quorvane::foundation::logging {

namespace {

/** Until the tool installs its own context: silent loggers. */
class SilentContext : public ILoggerContext {
public:
    std::shared_ptr<spdlog::logger> getLogger(const std::string& name) override {
        auto& logger = loggers_[name];
        if (!logger) {
            logger = std::make_shared<spdlog::logger>(name);
            logger->set_level(spdlog::level::off);
        }
        return logger;
    }

private:
    std::map<std::string, std::shared_ptr<spdlog::logger>> loggers_;
};

struct ContextHolder {
    std::mutex mutex;
    std::shared_ptr<ILoggerContext> context = std::make_shared<SilentContext>();
};

ContextHolder& holder() {
    static ContextHolder instance;
    return instance;
}

}  // namespace

std::shared_ptr<spdlog::logger> LoggerFactory::getLogger(std::string_view name) {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    return h.context->getLogger(std::string(name));
}

void LoggerFactory::installContext(std::shared_ptr<ILoggerContext> context) {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    h.context = std::move(context);
}

std::shared_ptr<ILoggerContext> LoggerFactory::getContext() {
    auto& h = holder();
    std::lock_guard lock(h.mutex);
    return h.context;
}

}  // namespace quorvane::foundation::logging
