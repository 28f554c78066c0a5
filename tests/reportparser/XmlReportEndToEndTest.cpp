// `coverage compact` with the built executable on one report of each XML format.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CompactRun.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::tests::support::compacted;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::runCompact;
using quorvane::tests::support::TemporaryDirectory;

fs::path fixture(const std::string& relativePath) {
    return fs::path(QUORVANE_SOURCE_DIR) / "tests" / "fixtures" / relativePath;
}

TEST(XmlReportEndToEndTest, CompactsEachFormat) {
    struct Case {
        const char* format;
        const char* fixture;
        const char* expected;
    };
    const Case cases[] = {
        {"DOT_COVER", "DOT_COVER/older-layout.xml",
         R"({"version":1,"coverage":[{"filePath":"C:\\src\\Demo\\Calculator.cs","fullyCoveredLines":"10-13,30",)"
         R"("uncoveredLines":"20-21"},{"filePath":"C:\\src\\Demo\\Empty.cs","fullyCoveredLines":""},)"
         R"({"filePath":"C:\\src\\Demo\\Program.cs","fullyCoveredLines":"5","uncoveredLines":"6"}]})"},
        {"clover", "CLOVER/calculator-clover.xml",
         R"({"version":1,"coverage":[{"filePath":"src/main/java/demo/Calculator.java","fullyCoveredLines":"5-6,9",)"
         R"("uncoveredLines":"12-13"},{"filePath":"src/main/java/demo/util/Text.java","fullyCoveredLines":"",)"
         R"("uncoveredLines":"3"}]})"},
        {"COBERTURA", "COBERTURA/gcovr-cobertura.xml",
         R"({"version":1,"coverage":[{"filePath":"src/calc.c","fullyCoveredLines":"3-4,8","partiallyCoveredLines":"6",)"
         R"("uncoveredLines":"9,12"},{"filePath":"src/main.c","fullyCoveredLines":"5-6"}]})"},
        {"JaCoCo", "JACOCO/multi-module.xml",
         R"({"version":1,"coverage":[{"filePath":"Main.java","fullyCoveredLines":"5"},)"
         R"({"filePath":"org/demo/Calc.java","fullyCoveredLines":"3-4,9","partiallyCoveredLines":"6",)"
         R"("uncoveredLines":"7,12"},{"filePath":"org/demo/util/Strings.java","fullyCoveredLines":""}]})"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(compacted(testCase.format, {fixture(testCase.fixture)}), testCase.expected) << testCase.format;
    }
}

TEST(XmlReportEndToEndTest, UnreadableReportEndsTheRunWithoutOutput) {
    TemporaryDirectory directory;
    fs::path report = directory.writeFile("broken.xml", "<coverage><file path=\"a\">");
    for (const char* format : {"DOT_COVER", "CLOVER", "COBERTURA", "JACOCO"}) {
        fs::path output = directory.path() / (std::string(format) + ".json");
        ProcessResult result = runCompact(format, output, {report});
        EXPECT_EQ(result.status, 1) << format;
        EXPECT_NE(result.err.find("ReportParserException"), std::string::npos) << format << ": " << result.err;
        EXPECT_FALSE(fs::exists(output)) << format;
    }
}

}  // namespace
