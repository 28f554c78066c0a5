#include <gtest/gtest.h>

#include <string>

#include "json/JsonMapper.hpp"
#include "json/JsonSerializationException.hpp"
#include "json/JsonUtils.hpp"
#include "model/testwise/RawTestwiseReport.hpp"
#include "model/testwise/TestwiseCoverageReport.hpp"

namespace {

using quorvane::json::JsonMapper;
using quorvane::json::JsonOptions;
using quorvane::json::JsonSerializationException;
using quorvane::json::JsonUtils;
using quorvane::model::testwise::ETestExecutionResult;
using quorvane::model::testwise::FileInfo;
using quorvane::model::testwise::RawTestwiseReport;
using quorvane::model::testwise::TestInfo;
using quorvane::model::testwise::TestwiseCoverageReport;
using quorvane::foundation::lines::CompactLines;

template <class T>
std::string rewritten(const std::string& json) {
    auto value = JsonUtils::deserializeFromJson<T>(json);
    EXPECT_TRUE(value.has_value()) << json;
    return JsonUtils::serializeToJSON(*value);
}

TEST(TestwiseRecordsTest, TestsKeepAbsentMembersAbsentThroughReadAndWrite) {
    const std::string cases[] = {
        "{}",
        R"({"uniformPath":"a/b","duration":1.5})",
        R"({"uniformPath":"a","testLocations":[],"parameters":[{"value":"1"},{}],"content":"","duration":0.0,)"
        R"("result":"SKIPPED","message":"m","paths":[{"path":"p","files":[{"fileName":"f","coveredLines":"1-3,7"}]}],)"
        R"("readableName":"r","hash":"h","coverage":{"0":"1-2","1":""},"properties":{"k":"v"},)"
        R"("externalLink":"x","associatedSpecItems":["s"]})",
    };
    for (const std::string& json : cases) {
        EXPECT_EQ(rewritten<TestInfo>(json), json);
    }
    // Null reads as absent; the enumeration is read in any case through the shared conventions.
    EXPECT_EQ(rewritten<TestInfo>(R"({'uniformPath':null,"result":"passed","hash":null,})"), R"({"result":"PASSED"})");
}

TEST(TestwiseRecordsTest, StrictReadingWantsTheExactResultName) {
    const JsonMapper strict(JsonOptions::strictReader());
    EXPECT_EQ(strict.readValue<TestInfo>(R"({"result":"PASSED"})")->result, ETestExecutionResult::PASSED);
    EXPECT_ANY_THROW(strict.readValue<TestInfo>(R"({"result":"passed"})"));
}

TEST(TestwiseRecordsTest, CopyTakesOverEverythingButPaths) {
    auto source = JsonUtils::deserializeFromJson<TestInfo>(
        R"({"uniformPath":"t","content":"old","duration":3.0,"result":"FAILURE","paths":[{"path":"p"}],)"
        R"("coverage":{"0":"5"},"hash":"h"})");
    ASSERT_TRUE(source);

    TestInfo kept(*source, 1.0, ETestExecutionResult::PASSED, std::nullopt, std::nullopt);
    EXPECT_EQ(JsonUtils::serializeToJSON(kept),
              R"({"uniformPath":"t","content":"old","duration":1.0,"result":"PASSED","hash":"h","coverage":{"0":"5"}})");

    TestInfo::Coverage coverage;
    coverage.emplace("3", CompactLines{1, 2});
    TestInfo replaced(*source, std::nullopt, std::nullopt, std::move(coverage), std::string("new"));
    EXPECT_EQ(JsonUtils::serializeToJSON(replaced),
              R"({"uniformPath":"t","content":"new","hash":"h","coverage":{"3":"1-2"}})");

    // The copy owns its lines.
    kept.coverage->at("0").add(9);
    EXPECT_FALSE(source->coverage->at("0").contains(9));
}

TEST(TestwiseRecordsTest, TestwiseReportsAreWrittenAndRead) {
    std::vector<FileInfo> files;
    files.emplace_back("a.cpp", CompactLines{1, 2, 3, 5});
    files.emplace_back("b.cpp", CompactLines());
    files.emplace_back("c.cpp", std::nullopt);
    std::vector<TestInfo> tests;
    tests.emplace_back(JsonUtils::deserializeFromJson<TestInfo>(R"({"uniformPath":"t","coverage":{"0":"1-2"}})").value());
    TestwiseCoverageReport report(2, true, std::move(files), std::move(tests));

    const JsonMapper writer(JsonOptions::reportWriter());
    EXPECT_EQ(writer.writeValueAsString(report),
              R"({"version":2,"partial":true,"files":[{"path":"a.cpp","coverableLines":"1-3,5"},)"
              R"({"path":"b.cpp","coverableLines":""},{"path":"c.cpp"}],)"
              R"("tests":[{"uniformPath":"t","coverage":{"0":"1-2"}}],"executionUnits":[]})");
    // Through the shared conventions alone the coverable lines are a number array.
    EXPECT_NE(JsonUtils::serializeToJSON(report).find(R"("coverableLines":[1,2,3,5])"), std::string::npos);

    EXPECT_EQ(JsonUtils::deserializeFromJson<TestwiseCoverageReport>(R"({"partial":true})")->getVersion(), 1);
    EXPECT_EQ(JsonUtils::deserializeFromJson<TestwiseCoverageReport>(R"({"version":2})")->getVersion(), 2);
    auto read = JsonUtils::deserializeFromJson<TestwiseCoverageReport>(
        R"({"executionUnits":[{"uniformPath":"u","duration":2.5,"coverage":{"x":"4"},"tests":[{}]}]})");
    ASSERT_EQ(read->executionUnits.size(), 1U);
    EXPECT_EQ(read->executionUnits[0].durationSeconds, 2.5);
    EXPECT_EQ(JsonUtils::serializeToJSON(read->executionUnits[0]),
              R"({"uniformPath":"u","duration":2.5,"coverage":{"x":"4"},"tests":[{}]})");
}

TEST(TestwiseRecordsTest, RawTestwiseReportsRoundTrip) {
    const std::string json = R"({"tests":[{"uniformPath":"t","content":"<report/>"}],"format":"BULLSEYE","partial":false})";
    auto report = JsonUtils::deserializeFromJson<RawTestwiseReport>(json);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->getFormat(), "BULLSEYE");
    EXPECT_EQ(report->getTests().at(0).content, "<report/>");
    EXPECT_EQ(JsonUtils::serializeToJSON(*report), json);
}

}  // namespace
