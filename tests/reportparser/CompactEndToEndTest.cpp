// `coverage compact` with the built executable on one report of each of the VS coverage,
// Lauterbach TRACE32, J-Link CSV, CTC++ and LLVM formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reportparser/LineParserTestSupport.hpp"
#include "support/CompactRun.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::tests::support::compacted;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::runCompact;
using quorvane::tests::support::TemporaryDirectory;
using namespace quorvane::reportparser::testing;

TEST(CompactEndToEndTest, CompactsEachFormat) {
    struct Case {
        const char* format;
        const char* fixture;
        const char* expected;
    };
    const Case cases[] = {
        {"VS_COVERAGE", "VS_COVERAGE/two-modules.xml",
         R"({"version":1,"coverage":[{"filePath":"C:\\src\\Calc.Tests\\CalculatorTest.cs","fullyCoveredLines":"12-14"},)"
         R"({"filePath":"C:\\src\\Calc\\Calculator.cs","fullyCoveredLines":"5-7","partiallyCoveredLines":"8",)"
         R"("uncoveredLines":"9-10"}]})"},
        {"LAUTERBACH_TRACE32", "LAUTERBACH_TRACE32/motor-control.xml",
         R"({"version":1,"coverage":[{"filePath":"C:\\project\\src\\motor.c","fullyCoveredLines":"41,44",)"
         R"("partiallyCoveredLines":"42","uncoveredLines":"43"},{"filePath":"C:\\project\\src\\pwm.c",)"
         R"("fullyCoveredLines":"7","uncoveredLines":"8"}]})"},
        {"jlink_csv", "JLINK_CSV/source-lines.csv",
         R"({"version":1,"coverage":[{"filePath":"C:\\Work\\Blinky\\Src\\BSP.c","fullyCoveredLines":"31",)"
         R"("uncoveredLines":"32"},{"filePath":"C:\\Work\\Blinky\\Src\\main.c","fullyCoveredLines":"12-15",)"
         R"("uncoveredLines":"16"}]})"},
        {"CTC", "CTC/calculator.xml",
         R"({"version":1,"coverage":[{"filePath":"/home/build/calc/calc.c",)"
         R"("fullyCoveredLines":"4-9,12,16,20-22,25-26","partiallyCoveredLines":"15",)"
         R"("uncoveredLines":"13-14,17-19,23-24","coverageProbes":[)"
         R"({"type":"statement","line":4,"executionCount":3},)"
         R"({"type":"decision","line":5,"trueExecutionCount":1,"falseExecutionCount":2,"configurations":[)"
         R"({"executionCount":1,"description":"b == 0","decisionValue":true},)"
         R"({"executionCount":2,"description":"b != 0","decisionValue":false}],"conditions":[]},)"
         R"({"type":"statement","line":6,"executionCount":1},{"type":"statement","line":8,"executionCount":2},)"
         R"({"type":"statement","line":12,"executionCount":3},)"
         R"({"type":"decision","line":13,"trueExecutionCount":0,"falseExecutionCount":3,"configurations":[],)"
         R"("conditions":[]},)"
         R"({"type":"decision","line":15,"trueExecutionCount":3,"falseExecutionCount":0,"configurations":[],)"
         R"("conditions":[]}]},)"
         R"({"filePath":"/home/build/calc/parser.c","fullyCoveredLines":"3-6","coverageProbes":[)"
         R"({"type":"statement","line":3,"executionCount":1}]},)"
         R"({"filePath":"parser.y","fullyCoveredLines":"41-43","coverageProbes":[)"
         R"({"type":"decision","line":41,"trueExecutionCount":4,"falseExecutionCount":1,"configurations":[],)"
         R"("conditions":[]}]}]})"},
        {"LLVM", "LLVM/sample-export.json",
         R"({"version":1,"coverage":[{"filePath":"/tmp/quorvane-fixture-llvm/main.cpp",)"
         R"("fullyCoveredLines":"8,10-13,15-18,22,24-29,33-35","partiallyCoveredLines":"9,30",)"
         R"("uncoveredLines":"19-21,31-32"},{"filePath":"/tmp/quorvane-fixture-llvm/shapes.c",)"
         R"("fullyCoveredLines":"3,8-9,11,21,23-24,26","partiallyCoveredLines":"4,7,22",)"
         R"("uncoveredLines":"5-6,10,13-19,25"}]})"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(compacted(testCase.format, {sourceDirectory() / "tests" / "fixtures" / testCase.fixture}),
                  testCase.expected)
            << testCase.format;
    }
}

TEST(CompactEndToEndTest, ReadsAReportThatStartsWithAByteOrderMark) {
    const auto corpus = thirdPartyCorpus("VS_COVERAGE");
    if (corpus.empty()) {
        GTEST_SKIP() << "third-party corpus not present";
    }
    // dotnet-coverage writes its report with a byte-order mark.
    const std::string converted = compacted("VS_COVERAGE", {corpus / "csharp-dotnet-coverage.xml"});
    EXPECT_NE(converted.find(R"({"filePath":"C:\\temp\\UnitTest.cs","fullyCoveredLines":"10-12,16-18"})"),
              std::string::npos)
        << converted;
}

TEST(CompactEndToEndTest, RefusedReportLeavesNoOutput) {
    TemporaryDirectory directory;
    const fs::path output = directory.path() / "report.json";
    const fs::path report = directory.writeFile(
        "export.json", R"({"data":[],"type":"llvm.coverage.json.export","version":"2.0.2"})");
    ProcessResult result = runCompact("LLVM", output, {report});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Unsupported LLVM Coverage Report Version: 2.0.2. Supported: 2.0.0, 2.0.1"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(output));
}

}  // namespace
