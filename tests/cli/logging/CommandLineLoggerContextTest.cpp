#include "cli/logging/CommandLineLoggerContext.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/logging/EQuorvaneBuildLoggingCategory.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/logging/LogCall.hpp"

namespace {

using quorvane::foundation::logging::LogCall;
using quorvane::foundation::logging::Marker;
using quorvane::cli::logging::EQuorvaneBuildLoggingCategory;
using Context = quorvane::cli::logging::CommandLineLoggerContext<EQuorvaneBuildLoggingCategory>;
using Category = EQuorvaneBuildLoggingCategory;
using testing::MatchesRegex;

constexpr const char* USER_LOG = "quorvane.build.cli.logging.UserLogUtils";

class CommandLineLoggerContextTest : public testing::Test {
protected:
    CommandLineLoggerContextTest() { context.connectTo(out); }

    /** What one call writes, with the caller location (this helper) shown as "L". */
    std::string logged(const std::string& loggerName, spdlog::level::level_enum level, const Marker* marker = nullptr) {
        // Drops the output of earlier calls, so that the result holds what this one call wrote and
        // an empty result means it was suppressed.
        out.str("");
        LogCall::log(*context.getLogger(loggerName), level, "message", marker);
        std::string line = out.str();
        // Everything between " at " and the next ": " is the location. The "::" in a function name
        // doesn't end the search early because no space follows it. So "INFO at ns::f(A.cpp:5):
        // message" becomes "INFO at L: message", and a suppressed call, with no " at ", stays
        // empty.
        if (auto at = line.find(" at "); at != std::string::npos) {
            line.replace(at + 4, line.find(": ", at) - at - 4, "L");
        }
        return line;
    }

    Context context;
    std::ostringstream out;
};

TEST_F(CommandLineLoggerContextTest, LoggersBelongToTheCategoryWhosePrefixTheirNameContinuesWithADot) {
    struct Case {
        const char* name;
        std::optional<Category> category;
    };
    // The prefix quorvane.build.cli matches as a whole name or when a dot follows it. Sharing the
    // leading characters is not enough, as cliX and cli_ show, nor is a shorter name or one with
    // different letter case.
    for (const Case& c : {
             Case{"quorvane.build.cli", Category::OTHER},
             Case{USER_LOG, Category::OTHER},
             Case{"quorvane.build.cliX.Type", std::nullopt},
             Case{"quorvane.build.cli_", std::nullopt},
             Case{"quorvane.build", std::nullopt},
             Case{"Quorvane.build.cli", std::nullopt},
             Case{"quorvane.reportparser.CoverageReportParserBase", std::nullopt},
             Case{"#version", std::nullopt},
         }) {
        EXPECT_EQ(context.getCategory(c.name), c.category) << c.name;
    }
}

// Even the highest severity stays silent here, so the enabled categories, not the level, open the
// output.
TEST_F(CommandLineLoggerContextTest, NothingPrintsUntilACategoryIsEnabled) {
    EXPECT_EQ(logged(USER_LOG, spdlog::level::critical), "");
    EXPECT_EQ(logged(std::string(Context::VERSION_LOGGER_NAME), spdlog::level::info), "");
}

TEST_F(CommandLineLoggerContextTest, DebugCategoriesPrintEverythingThatIsNotTraceLevel) {
    context.enableDebugCategories({Category::OTHER});
    // The escape codes show the severity: info and above are bold and italic, debug is italic, and
    // trace is dim and italic. The critical level is labelled FATAL.
    EXPECT_EQ(logged(USER_LOG, spdlog::level::info), "\x1b[1m\x1b[3m[OTHER] INFO at L: message\x1b[0m\n");
    EXPECT_EQ(logged(USER_LOG, spdlog::level::debug), "\x1b[3m[OTHER] DEBUG at L: message\x1b[0m\n");
    EXPECT_EQ(logged(USER_LOG, spdlog::level::critical), "\x1b[1m\x1b[3m[OTHER] FATAL at L: message\x1b[0m\n");
    EXPECT_EQ(logged(USER_LOG, spdlog::level::trace), "");
    // The throwing and flow markers turn a call into trace output whatever its level, so debug
    // output alone withholds even an error.
    EXPECT_EQ(logged(USER_LOG, spdlog::level::err, &Marker::throwing()), "");
    EXPECT_EQ(logged(USER_LOG, spdlog::level::warn, &Marker::flow()), "");
    // This name belongs to no category, so no enabled category can make it print.
    EXPECT_EQ(logged("quorvane.reportparser.CoverageReportParserBase", spdlog::level::err), "");
}

TEST_F(CommandLineLoggerContextTest, TraceCategoriesPrintTraceLevelCallsAndEnableDebugOutput) {
    context.enableTraceCategories({Category::OTHER});
    // Enabling trace output also puts the category into the debug set; without that, the
    // debug-level call below would stay silent.
    EXPECT_EQ(context.getEnabledDebugCategories(), (quorvane::cli::logging::CategorySet<Category>{Category::OTHER}));
    EXPECT_EQ(logged(USER_LOG, spdlog::level::trace), "\x1b[2m\x1b[3m[OTHER] TRACE at L: message\x1b[0m\n");
    EXPECT_EQ(logged(USER_LOG, spdlog::level::debug), "\x1b[3m[OTHER] DEBUG at L: message\x1b[0m\n");
    EXPECT_EQ(logged("quorvane.build.cli.binarysize.map.MapFileParser", spdlog::level::warn, &Marker::flow()),
              "\x1b[1m\x1b[3m[OTHER] WARN at L: message\x1b[0m\n");
}

TEST_F(CommandLineLoggerContextTest, VersionLoggerPrintsOnlyWhenObtainedAfterEnabling) {
    // A separate name is used for the early logger, so that the one for VERSION_LOGGER_NAME is
    // first obtained after enabling, as its output below requires.
    auto early = context.getLogger("#version.early");
    context.enableTraceCategories({Category::OTHER});
    LogCall::log(*early, spdlog::level::info, "hidden");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(logged(std::string(Context::VERSION_LOGGER_NAME), spdlog::level::trace),
              "\x1b[2m\x1b[3m[VERSION] TRACE at L: message\x1b[0m\n");
    // Loggers are kept by name: asking again after enabling returns the same silent instance
    // rather than a fresh one that prints.
    EXPECT_EQ(context.getLogger("#version.early"), early);
}

TEST_F(CommandLineLoggerContextTest, ThrowingRecordCarriesLocationAndStackTraceBeforeTheReset) {
    context.enableTraceCategories({Category::OTHER});
    quorvane::foundation::errors::IOException error("disk full");
    auto logger = context.getLogger(USER_LOG);
    LogCall::throwing(*logger, error);
    EXPECT_THAT(out.str(), MatchesRegex("\x1b\\[1m\x1b\\[3m\\[OTHER\\] ERROR at "
                                        "\\{anonymous\\}::CommandLineLoggerContextTest_"
                                        "ThrowingRecordCarriesLocationAndStackTraceBeforeTheReset_Test::TestBody"
                                        "\\(CommandLineLoggerContextTest\\.cpp:[0-9]+\\): Throwing\n"
                                        "IOException: disk full\n\tat [^\n]+\x1b\\[0m\n"));
}

TEST_F(CommandLineLoggerContextTest, PlainSpdlogCallsAreFormattedByTheFacade) {
    context.enableDebugCategories({Category::OTHER});
    context.getLogger(USER_LOG)->info("{} of {}", 3, "lines");
    EXPECT_EQ(out.str(), "\x1b[1m\x1b[3m[OTHER] INFO at ???: 3 of lines\x1b[0m\n");
}

TEST_F(CommandLineLoggerContextTest, UniversalCategoriesCannotBeEnabled) {
    EXPECT_THROW(context.enableTraceCategories({Category::ALL}), quorvane::foundation::errors::IllegalArgumentException);
    EXPECT_THROW(context.enableDebugCategories({Category::ALL, Category::OTHER}),
                 quorvane::foundation::errors::IllegalArgumentException);
    EXPECT_TRUE(context.getEnabledDebugCategories().isEmpty());
    EXPECT_TRUE(context.getEnabledTraceCategories().isEmpty());
}

TEST(CommandLineLoggerContextStaticTest, TraceLevelIsTraceOrTheExceptionAndFlowMarkerFamilies) {
    // The child marker names the throwing marker as its parent, so it counts as trace output
    // through its ancestry, even at critical level. A marker without such a parent leaves the
    // decision to the level.
    Marker child("CHILD", {&Marker::throwing()});
    Marker unrelated("UNRELATED");
    EXPECT_TRUE(Context::isTraceLogging(spdlog::level::trace, nullptr));
    EXPECT_TRUE(Context::isTraceLogging(spdlog::level::critical, &child));
    EXPECT_TRUE(Context::isTraceLogging(spdlog::level::info, &Marker::exception()));
    EXPECT_FALSE(Context::isTraceLogging(spdlog::level::debug, &unrelated));
    EXPECT_FALSE(Context::isTraceLogging(spdlog::level::err, nullptr));
}

}  // namespace
