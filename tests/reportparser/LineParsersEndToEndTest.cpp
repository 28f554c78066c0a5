// `coverage compact` on the committed reports of the line-based formats, as a user runs it.
#include <gtest/gtest.h>

#include <string>

#include "reportparser/LineParserTestSupport.hpp"
#include "support/CompactRun.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::tests::support::compacted;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::runCompact;
using quorvane::tests::support::TemporaryDirectory;

// One run of the tool. The input may also name a folder, as IEC_COVERAGE does, and the tool then
// has to find the reports inside it.
struct CompactCase {
    const char* format;
    const char* input;  // below tests/fixtures/
    const char* json;
};

// Holds no state; it exists so that TEST_P can take a CompactCase as its parameter.
class LineParsersEndToEndTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(LineParsersEndToEndTest, CompactAcceptsTheFormat) {
    const CompactCase& testCase = GetParam();
    std::filesystem::path input = quorvane::reportparser::testing::sourceDirectory() / "tests" / "fixtures" / testCase.input;
    EXPECT_EQ(compacted(testCase.format, {input}), testCase.json);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LineParsersEndToEndTest,
    ::testing::Values(
        CompactCase{"lcov", "LCOV/istanbul-nyc.info",
                    R"({"version":1,"coverage":[{"filePath":"grade.js","fullyCoveredLines":"4-5,7,16-17,19,21",)"
                    R"("partiallyCoveredLines":"6,18","uncoveredLines":"9,13"}]})"},
        CompactCase{"GCOV", "GCOV",
                    R"({"version":1,"coverage":[{"filePath":"main.cpp","fullyCoveredLines":"8-10,12,15,24-28,33-34",)"
                    R"("partiallyCoveredLines":"17,29-30","uncoveredLines":"18-21,31"},)"
                    R"({"filePath":"shapes.c","fullyCoveredLines":"3,8,21,23","partiallyCoveredLines":"4,7,22",)"
                    R"("uncoveredLines":"5,10,13-16,18,25"}]})"},
        CompactCase{"GOLANG_COVERAGE", "GOLANG_COVERAGE/calc-count.out",
                    R"({"version":1,"coverage":[{"filePath":"example.com/quorvane/fixture/calc/calc.go",)"
                    R"("fullyCoveredLines":"4-5,8-11,15-20","uncoveredLines":"6-7,24-28"}]})"},
        CompactCase{"IEC_COVERAGE", "IEC_COVERAGE",
                    R"({"version":1,"coverage":[{"filePath":"src/main/belt.st","fullyCoveredLines":"21",)"
                    R"("uncoveredLines":"40"},{"filePath":"src/main/motor.st","fullyCoveredLines":"12-14,16-18",)"
                    R"("uncoveredLines":"15,20-22"}]})"},
        CompactCase{"XCODE", "XCODE/app-coverage.txt",
                    R"({"version":1,"coverage":[{"filePath":"/src/App/Empty.h","fullyCoveredLines":""},)"
                    R"({"filePath":"/src/App/Main.c","fullyCoveredLines":"2,10",)"
                    R"("partiallyCoveredLines":"4","uncoveredLines":"3,5,8-9"},)"
                    R"({"filePath":"/src/App/Util.c","fullyCoveredLines":"1","uncoveredLines":"2"}]})"}),
    [](const ::testing::TestParamInfo<CompactCase>& info) { return std::string(info.param.format); });

TEST(LineParsersEndToEndFailureTest, MalformedReportFailsWithoutOutput) {
    TemporaryDirectory folder;
    std::filesystem::path report = folder.writeFile("broken.info", "SF:a.c\nDA:1,1\nDA:-7,1\n");
    std::filesystem::path output = folder.path() / "compact.json";
    ProcessResult result = runCompact("LCOV", output, {report});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Parser error. Expected integer for line number in line 2."), std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
