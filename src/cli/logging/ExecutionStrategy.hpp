#pragma once

#include <string>
#include <vector>

#include "cli/logging/CommandLineLoggerContext.hpp"
#include "cli/logging/ILoggingOptions.hpp"
#include "cli/shell/CommandLine.hpp"
#include "cli/shell/ParseResult.hpp"
#include "cli/shell/RunLast.hpp"
#include "foundation/logging/LogCall.hpp"
#include "foundation/logging/LoggerFactory.hpp"

namespace quorvane::cli::logging {

/**
 * Runs before every command line that parsed, help and version requests included: connects
 * the logger context to the command line, enables the categories of the logging options,
 * logs the version text (so that with logging on it is the first line on standard error),
 * and then lets the default strategy print help or version or run the last command.
 */
template <ILoggingCategory E>
class ExecutionStrategy : public quorvane::cli::shell::RunLast {
public:
    explicit ExecutionStrategy(const ILoggingOptions<E>& loggingOptions) : loggingOptions_(loggingOptions) {}

    int execute(quorvane::cli::shell::ParseResult& parseResult) override {
        configureLoggerContext(parseResult.commandLine(), loggingOptions_);
        logVersion(parseResult.commandLine().getVersionLines());
        return RunLast::execute(parseResult);
    }

    static void configureLoggerContext(quorvane::cli::shell::CommandLine& commandLine,
                                       const ILoggingOptions<E>& options) {
        auto& context = CommandLineLoggerContext<E>::connect(commandLine);
        context.enableDebugCategories(expandAllCategory(options.getDebugCategories()));
        context.enableTraceCategories(expandAllCategory(options.getTraceCategories()));
    }

    /** The set unchanged when it holds no universal category; otherwise every specific category. */
    static CategorySet<E> expandAllCategory(const CategorySet<E>& categories) {
        for (E category : categories.values()) {
            if (isUniversal(category)) {
                return specificCategories<E>();
            }
        }
        return categories;
    }

    /** Logs each line on the version logger at level INFO. */
    static void logVersion(const std::vector<std::string>& versionLines) {
        auto logger = quorvane::foundation::logging::LoggerFactory::getLogger(
            CommandLineLoggerContext<E>::VERSION_LOGGER_NAME);
        for (const auto& line : versionLines) {
            quorvane::foundation::logging::LogCall::log(*logger, spdlog::level::info, line);
        }
    }

private:
    const ILoggingOptions<E>& loggingOptions_;
};

}  // namespace quorvane::cli::logging
