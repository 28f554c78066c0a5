#include "cli/logging/UserLogUtils.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "cli/logging/QuorvaneBuildLoggerContextFactory.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::cli::logging::QuorvaneBuildLoggerContextFactory;
using quorvane::cli::logging::UserLogUtils;
using Category = quorvane::cli::logging::EQuorvaneBuildLoggingCategory;

/**
 * Runs in a fresh process (the thread-safe death-test style re-runs the test binary), so that
 * the process-wide logger context and UserLogUtils' logger start from scratch there.
 */
[[noreturn]] void reportWithLogging(bool enabled) {
    QuorvaneBuildLoggerContextFactory::install();
    auto context = std::dynamic_pointer_cast<QuorvaneBuildLoggerContextFactory::Context>(
        quorvane::foundation::logging::LoggerFactory::getContext());
    context->connectTo(std::cerr);
    if (enabled) {
        context->enableTraceCategories({Category::OTHER});
    }
    UserLogUtils::notifyMessage("on standard output");
    UserLogUtils::notifyErrorWithStackTrace("Could not process",
                                            quorvane::foundation::errors::IOException("disk full"));
    std::_Exit(0);
}

class UserLogUtilsTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(UserLogUtilsTest, ErrorWithStackTracePrintsTheMessageAndLogsTheErrorOnlyWhenEnabled) {
    EXPECT_EXIT(reportWithLogging(false), testing::ExitedWithCode(0), "^Could not process\n$");
    EXPECT_EXIT(reportWithLogging(true), testing::ExitedWithCode(0),
                "^Could not process\n\x1b\\[1m\x1b\\[3m\\[OTHER\\] ERROR at "
                "quorvane::cli::logging::UserLogUtils::notifyErrorWithStackTrace\\(UserLogUtils\\.cpp:[0-9]+\\): "
                "Throwing\nIOException: disk full\n\tat [^\n]+\x1b\\[0m\n$");
}

}  // namespace
