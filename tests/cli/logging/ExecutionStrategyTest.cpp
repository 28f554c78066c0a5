#include "cli/logging/ExecutionStrategy.hpp"

#include <gtest/gtest.h>

#include "cli/logging/EQuorvaneBuildLoggingCategory.hpp"
#include "cli/logging/QuorvaneBuildLoggingOptionsMixin.hpp"

namespace {

using quorvane::cli::logging::EQuorvaneBuildLoggingCategory;
using quorvane::cli::logging::QuorvaneBuildLoggingOptionsMixin;
using Category = EQuorvaneBuildLoggingCategory;
using Set = quorvane::cli::logging::CategorySet<Category>;
using Strategy = quorvane::cli::logging::ExecutionStrategy<Category>;

TEST(ExecutionStrategyTest, ExpandAllCategoryReplacesTheSetWhenItHoldsAUniversalCategory) {
    // ALL itself must not survive the expansion, since the logger context throws when asked to
    // enable it.
    EXPECT_EQ(Strategy::expandAllCategory(Set{Category::ALL, Category::OTHER}), Set{Category::OTHER});
    EXPECT_EQ(Strategy::expandAllCategory(Set{Category::ALL}), Set{Category::OTHER});
    EXPECT_EQ(Strategy::expandAllCategory(Set{Category::OTHER}), Set{Category::OTHER});
    // An empty set stays empty: choosing no category is not read as choosing all of them.
    EXPECT_EQ(Strategy::expandAllCategory(Set{}), Set{});
}

TEST(ExecutionStrategyTest, StacktraceOptionAsksForTraceOutputOfEveryCategory) {
    QuorvaneBuildLoggingOptionsMixin options;
    EXPECT_TRUE(options.getTraceCategories().isEmpty());
    options.setPrintStackTrace(false);
    EXPECT_TRUE(options.getTraceCategories().isEmpty());
    options.setPrintStackTrace(true);
    // The option reports ALL unexpanded, so expandAllCategory has to run before the set reaches a
    // logger context. Switching the option off gives the same empty set as never setting it.
    EXPECT_EQ(options.getTraceCategories(), Set{Category::ALL});
    EXPECT_TRUE(options.getDebugCategories().isEmpty());
}

}  // namespace
