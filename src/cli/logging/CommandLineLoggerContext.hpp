#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <spdlog/logger.h>

#include "cli/logging/ILoggingCategory.hpp"
#include "cli/logging/LogLineFormatter.hpp"
#include "cli/shell/CommandLine.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/logging/LogCall.hpp"
#include "foundation/logging/LoggerFactory.hpp"

namespace quorvane::cli::logging {

/**
 * The tool's logger context: it makes every logger of the program and decides at each call
 * whether the call prints. Only logging categories decide; there is no level threshold. A
 * logger belongs to the first category one of whose prefixes is its name or is followed in
 * its name by "."; a logger without category never prints. A category enabled for debug
 * output prints every call that is not trace-level; one enabled for trace output prints all.
 * A printed call is one line on the command line's error stream (LogLineFormatter).
 *
 * The version logger (`VERSION_LOGGER_NAME`) belongs to no category; it prints at any level
 * when it was obtained while some category was enabled, and never otherwise.
 *
 * Loggers are spdlog loggers. Their spdlog level only filters what can never print (loggers
 * without category, so that the report parsers' calls cost one comparison); the decision
 * itself is taken when a record reaches the logger, with the marker and error that LogCall
 * attached to the call.
 */
template <ILoggingCategory E>
class CommandLineLoggerContext : public quorvane::foundation::logging::ILoggerContext {
    /** What loggers read at each call; shared so that a logger never outlives it. */
    struct State {
        CategorySet<E> enabledDebugCategories;
        CategorySet<E> enabledTraceCategories;
        std::ostream* out = nullptr;
    };

public:
    /** Reserved: no category prefix and no type of the program matches a name beginning with "#". */
    static constexpr std::string_view VERSION_LOGGER_NAME = "#version";

    class Logger : public spdlog::logger {
    public:
        Logger(std::string name, bool isEnabledVersionLogging, std::optional<E> associatedCategory,
               std::shared_ptr<const State> state)
            : spdlog::logger(std::move(name)),
              isEnabledVersionLogging_(isEnabledVersionLogging),
              associatedCategory_(associatedCategory),
              state_(std::move(state)) {
            set_level(isEnabledVersionLogging_ || associatedCategory_ ? spdlog::level::trace : spdlog::level::off);
        }

        bool isEnabledVersionLogging() const { return isEnabledVersionLogging_; }
        std::optional<E> getAssociatedCategory() const { return associatedCategory_; }

        /** Whether a call at `level` with `marker` (or none) prints. */
        bool isEnabled(spdlog::level::level_enum level, const quorvane::foundation::logging::Marker* marker) const {
            if (isEnabledVersionLogging_) {
                return true;
            }
            if (!associatedCategory_) {
                return false;
            }
            return isTraceLogging(level, marker) ? state_->enabledTraceCategories.contains(*associatedCategory_)
                                                 : state_->enabledDebugCategories.contains(*associatedCategory_);
        }

        /** Writes one log line; the caller has checked `isEnabled`. */
        void write(spdlog::level::level_enum level, const spdlog::source_loc& location, std::string_view message,
                   const quorvane::foundation::errors::Throwable* error) const {
            if (state_->out == nullptr) {
                return;
            }
            std::string_view tag =
                isEnabledVersionLogging_ ? "VERSION" : quorvane::foundation::reflect::enumName(*associatedCategory_);
            *state_->out << LogLineFormatter::format(level, tag, location, message, error) << '\n';
            state_->out->flush();
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& record) override {
            const auto* call = quorvane::foundation::logging::LogCall::current();
            const auto* marker = call != nullptr ? call->marker : nullptr;
            if (isEnabled(record.level, marker)) {
                write(record.level, record.source, std::string_view(record.payload.data(), record.payload.size()),
                      call != nullptr ? call->error : nullptr);
            }
        }

        void flush_() override {}

    private:
        bool isEnabledVersionLogging_;
        std::optional<E> associatedCategory_;
        std::shared_ptr<const State> state_;
    };

    /** Makes the one context; the facade's context requests all answer it. */
    class Factory {
    public:
        Factory() : singletonContext(std::make_shared<CommandLineLoggerContext>()) {}

        std::shared_ptr<CommandLineLoggerContext> getContext() const { return singletonContext; }

    protected:
        std::shared_ptr<CommandLineLoggerContext> singletonContext;
    };

    CommandLineLoggerContext() : knownLoggingCategories_(specificCategories<E>()), state_(std::make_shared<State>()) {}

    /**
     * Takes the context the facade uses and lets it write on the command line's error
     * stream; fails when the facade does not use a context of this kind.
     */
    static CommandLineLoggerContext& connect(quorvane::cli::shell::CommandLine& commandLine) {
        auto context = std::dynamic_pointer_cast<CommandLineLoggerContext>(
            quorvane::foundation::logging::LoggerFactory::getContext());
        if (!context) {
            throw quorvane::foundation::errors::IllegalStateException(
                "The logging facade does not use the command-line logger context");
        }
        context->connectTo(commandLine.err());
        return *context;
    }

    /** Lets log lines go to `out` from now on. */
    void connectTo(std::ostream& out) { state_->out = &out; }

    void enableDebugCategories(const CategorySet<E>& categories) {
        requireKnown(categories);
        state_->enabledDebugCategories.addAll(categories);
    }

    /** Enables the categories for trace output, and so for debug output as well. */
    void enableTraceCategories(const CategorySet<E>& categories) {
        requireKnown(categories);
        state_->enabledTraceCategories.addAll(categories);
        state_->enabledDebugCategories.addAll(categories);
    }

    const CategorySet<E>& getEnabledDebugCategories() const { return state_->enabledDebugCategories; }
    const CategorySet<E>& getEnabledTraceCategories() const { return state_->enabledTraceCategories; }

    /** The first specific category, in declaration order, with a prefix matching the name. */
    std::optional<E> getCategory(std::string_view loggerName) const {
        for (E category : knownLoggingCategories_.values()) {
            for (std::string_view prefix : getLoggerPrefixes(category)) {
                if (matchesLoggerPrefix(loggerName, prefix)) {
                    return category;
                }
            }
        }
        return std::nullopt;
    }

    /** The name is the prefix, or continues it with ".". Exact and case-sensitive. */
    static bool matchesLoggerPrefix(std::string_view loggerName, std::string_view prefix) {
        return loggerName.starts_with(prefix) && (loggerName.size() == prefix.size() || loggerName[prefix.size()] == '.');
    }

    /** A call under the exception or flow markers, or at level TRACE, is trace-level. */
    static bool isTraceLogging(spdlog::level::level_enum level, const quorvane::foundation::logging::Marker* marker) {
        using quorvane::foundation::logging::Marker;
        if (marker != nullptr && (marker->isInstanceOf(Marker::exception()) || marker->isInstanceOf(Marker::flow()))) {
            return true;
        }
        return level <= spdlog::level::trace;
    }

    std::shared_ptr<spdlog::logger> getLogger(const std::string& name) override { return getCommandLineLogger(name); }

    /** The logger of this name, made on first request. */
    std::shared_ptr<Logger> getCommandLineLogger(const std::string& name) {
        auto found = loggerRegistry_.find(name);
        if (found != loggerRegistry_.end()) {
            return found->second;
        }
        bool isVersionLogger =
            matchesLoggerPrefix(name, VERSION_LOGGER_NAME) &&
            !(state_->enabledDebugCategories.isEmpty() && state_->enabledTraceCategories.isEmpty());
        auto logger = std::make_shared<Logger>(name, isVersionLogger, getCategory(name), state_);
        loggerRegistry_.emplace(name, logger);
        return logger;
    }

private:
    void requireKnown(const CategorySet<E>& categories) const {
        if (!knownLoggingCategories_.containsAll(categories)) {
            throw quorvane::foundation::errors::IllegalArgumentException();
        }
    }

    CategorySet<E> knownLoggingCategories_;
    std::shared_ptr<State> state_;
    std::map<std::string, std::shared_ptr<Logger>, std::less<>> loggerRegistry_;
};

}  // namespace quorvane::cli::logging
