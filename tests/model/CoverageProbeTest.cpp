#include "model/CoverageProbeBase.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "json/JsonUtils.hpp"

namespace quorvane::model {
namespace {

using quorvane::json::JsonSerializationException;
using quorvane::json::JsonUtils;
using quorvane::foundation::errors::UnsupportedOperationException;
using ::testing::HasSubstr;
using Probes = std::vector<std::shared_ptr<CoverageProbeBase>>;

std::shared_ptr<DecisionProbe> decisionWithTwoConfigurationsAndOneCondition() {
    auto probe = std::make_shared<DecisionProbe>(7, 2, -1);
    probe->addConfiguration(DecisionProbeConfiguration(true, 3, "a && b"));
    probe->addConfiguration(DecisionProbeConfiguration(false, 0, std::nullopt));
    probe->addCondition(McDcCondition(true, "a"));
    return probe;
}

TEST(CoverageProbeTest, TextForms) {
    EXPECT_EQ(SimpleStatementCoverageProbe(12, 3).toString(), "line 12 executed 3 times");
    EXPECT_EQ(DecisionProbe(5, 0, 0).toString(), "Decision in line 5\n");
    EXPECT_EQ(decisionWithTwoConfigurationsAndOneCondition()->toString(),
              "Decision in line 7\n3(a && b)\n0(null)+ (a)");
    EXPECT_EQ(McDcCondition(false, std::nullopt).toString(), "- (null)");
}

TEST(CoverageProbeTest, WritesTypeFirstAndLeavesOutAbsentDescriptions) {
    Probes probes = {std::make_shared<SimpleStatementCoverageProbe>(-12, 0), std::make_shared<DecisionProbe>(5, 1, 2),
                     decisionWithTwoConfigurationsAndOneCondition()};
    EXPECT_EQ(JsonUtils::serializeToJSON(probes),
              R"([{"type":"statement","line":-12,"executionCount":0},)"
              R"({"type":"decision","line":5,"trueExecutionCount":1,"falseExecutionCount":2,"configurations":[],"conditions":[]},)"
              R"({"type":"decision","line":7,"trueExecutionCount":2,"falseExecutionCount":-1,"configurations":[)"
              R"({"executionCount":3,"description":"a && b","decisionValue":true},{"executionCount":0,"decisionValue":false}],)"
              R"("conditions":[{"description":"a","fulfilled":true}]}])");
    // A subtype written on its own carries its type as well.
    EXPECT_EQ(JsonUtils::serializeToJSON(SimpleStatementCoverageProbe(1, 2)),
              R"({"type":"statement","line":1,"executionCount":2})");
}

TEST(CoverageProbeTest, ReadsBackWhatItWrites) {
    Probes probes = {std::make_shared<SimpleStatementCoverageProbe>(12, 3), decisionWithTwoConfigurationsAndOneCondition()};
    std::string text = JsonUtils::serializeToJSON(probes);
    auto read = JsonUtils::deserializeFromJson<Probes>(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0]->toString(), "line 12 executed 3 times");
    auto* decision = dynamic_cast<DecisionProbe*>((*read)[1].get());
    ASSERT_NE(decision, nullptr);
    EXPECT_EQ(decision->getConfigurations()[1].getDescription(), std::nullopt);
    EXPECT_EQ(JsonUtils::serializeToJSON(*read), text);
}

TEST(CoverageProbeTest, ReadsTypeAnywhereAndListsThatAreMissingOrNull) {
    auto read = JsonUtils::deserializeFromJson<Probes>(
        R"([{"line":4,"conditions":[{"fulfilled":true}],"trueExecutionCount":1,"extra":{"x":[1]},"type":"decision"},)"
        R"({"type":"decision","line":5,"configurations":null,"conditions":null},)"
        R"({"type":"statement"}])");
    ASSERT_TRUE(read);
    auto* first = dynamic_cast<DecisionProbe*>((*read)[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLine(), 4);
    EXPECT_EQ(first->getTrueExecutionCount(), 1);
    EXPECT_EQ(first->getConfigurations().size(), 0u);
    ASSERT_EQ(first->getConditions().size(), 1u);
    EXPECT_EQ(first->getConditions()[0].getDescription(), std::nullopt);
    auto* second = dynamic_cast<DecisionProbe*>((*read)[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->getConfigurations().isEmpty());
    EXPECT_TRUE(second->getConditions().isEmpty());
    EXPECT_THAT(JsonUtils::serializeToJSON(*(*read)[1]), HasSubstr(R"("configurations":[],"conditions":[])"));
    EXPECT_EQ((*read)[2]->toString(), "line 0 executed 0 times");
}

TEST(CoverageProbeTest, RefusesProbesWithoutKnownType) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{R"([{"line":1}])", "Missing type id property 'type' for CoverageProbeBase"},
                          Case{R"([{"type":"branch"}])",
                               "Could not resolve type id 'branch' as a subtype of CoverageProbeBase: known type ids = "
                               "[decision, statement]"},
                          Case{R"([{"type":3}])", "must be a string"}}) {
        try {
            JsonUtils::deserializeFromJson<Probes>(c.text);
            ADD_FAILURE() << c.text;
        } catch (const JsonSerializationException& e) {
            EXPECT_THAT(*e.getMessage(), HasSubstr("Input was invalid JSON.["));
            EXPECT_THAT(*e.getMessage(), HasSubstr(c.message));
        }
    }
}

TEST(CoverageProbeTest, ListViewsAreLiveAndReadOnly) {
    DecisionProbe probe(1, 0, 0);
    auto configurations = probe.getConfigurations();
    probe.addConfiguration(DecisionProbeConfiguration(true, 1, "x"));
    EXPECT_EQ(configurations.size(), 1u);
    EXPECT_THROW(configurations.add(DecisionProbeConfiguration(true, 1, "y")), UnsupportedOperationException);
    EXPECT_THROW(probe.getConditions().clear(), UnsupportedOperationException);
}

}  // namespace
}  // namespace quorvane::model
