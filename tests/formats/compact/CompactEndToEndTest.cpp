// `coverage compact` run as the built executable: one committed report of every format but
// SIMPLE and the compact format (their runs are in CompactCommandTest), and reports it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/LineParserTestSupport.hpp"
#include "support/CoverageCommandRun.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::tests::support::compacted;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::runCompact;
using quorvane::tests::support::TemporaryDirectory;
using namespace quorvane::formats::testing;

TEST(CompactEndToEndTest, CompactsAReportOfEachFormat) {
    struct Case {
        const char* format;  // as a user may write it: the letter case does not matter
        const char* fixture;  // below tests/fixtures/, a file or a folder of reports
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
         R"("fullyCoveredLines":"8-13,15-18,22,24-29,33-35","partiallyCoveredLines":"30",)"
         R"("uncoveredLines":"19-21,31-32"},{"filePath":"/tmp/quorvane-fixture-llvm/shapes.c",)"
         R"("fullyCoveredLines":"3,8-9,11,21,23-24,26","partiallyCoveredLines":"4,7,22",)"
         R"("uncoveredLines":"5-6,10,13-19,25"}]})"},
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
        {"lcov", "LCOV/istanbul-nyc.info",
         R"({"version":1,"coverage":[{"filePath":"grade.js","fullyCoveredLines":"4-5,7,16-17,19,21",)"
         R"("partiallyCoveredLines":"6,18","uncoveredLines":"9,13"}]})"},
        {"GCOV", "GCOV",
         R"({"version":1,"coverage":[{"filePath":"main.cpp","fullyCoveredLines":"8,10,12,15,24-28,33-34",)"
         R"("partiallyCoveredLines":"9,17,29-30","uncoveredLines":"18-21,31"},)"
         R"({"filePath":"shapes.c","fullyCoveredLines":"3,8,21,23","partiallyCoveredLines":"4,7,22",)"
         R"("uncoveredLines":"5,10,13-16,18,25"},)"
         R"({"filePath":"templates.cpp","fullyCoveredLines":"4,6,8,11-15","partiallyCoveredLines":"5"}]})"},
        {"GOLANG_COVERAGE", "GOLANG_COVERAGE/calc-count.out",
         R"({"version":1,"coverage":[{"filePath":"example.com/quorvane/fixture/calc/calc.go",)"
         R"("fullyCoveredLines":"4-5,8-11,15-20","uncoveredLines":"6-7,24-28"}]})"},
        {"IEC_COVERAGE", "IEC_COVERAGE",
         R"({"version":1,"coverage":[{"filePath":"src/main/belt.st","fullyCoveredLines":"21",)"
         R"("uncoveredLines":"40"},{"filePath":"src/main/motor.st","fullyCoveredLines":"12-14,16-18",)"
         R"("uncoveredLines":"15,20-22"}]})"},
        {"XCODE", "XCODE/app-coverage.txt",
         R"({"version":1,"coverage":[{"filePath":"/src/App/Empty.h","fullyCoveredLines":""},)"
         R"({"filePath":"/src/App/Main.c","fullyCoveredLines":"2,10",)"
         R"("partiallyCoveredLines":"4","uncoveredLines":"3,5,8-9"},)"
         R"({"filePath":"/src/App/Util.c","fullyCoveredLines":"1","uncoveredLines":"2"}]})"},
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

// Every format: a report that cannot be read ends the run without output, and the message
// names the report file before the parser's own description; --stacktrace adds the trace.
TEST(CompactEndToEndTest, RefusedReportEndsTheRunWithoutOutputNamingTheFile) {
    struct Case {
        const char* format;
        const char* fileName;
        const char* report;
        const char* message;  // what follows the path on standard error
    };
    const char* unclosedXml = "<coverage><file path=\"a\">";
    const Case cases[] = {
        {"CLOVER", "broken.xml", unclosedXml, "ReportParserException: Error parsing coverage report."},
        {"COBERTURA", "broken.xml", unclosedXml, "ReportParserException: SAXParseException: "},
        {"QUORVANE_COMPACT_COVERAGE", "c.json", R"({"version":1,"coverage":[{"filePath":"a","fullyCoveredLines":"x"}]})",
         "AssertionError: Unexpected character x"},
        {"CTC", "ctc.xml", "<r><file name='a'><function name='f'><probe type='if' line='3' nesting='1'/><function name='g'/></function></file></r>",
         "AssertionError: For [Report File = <uploaded report>, Source File Name = a, Method Name = g] branch construct"},
        {"GCOV", "a.gcov", "1:3:x\n", "ReportParserException: HalvenotException: Missing 'Source:' at start of file!"},
        {"DOT_COVER", "broken.xml", "<Root><Statement Line='1'/></Root>",
         "AssertionError: Missing required attribute 'FileIndex'"},
        {"GOLANG_COVERAGE", "c.out", "mode: set\na.go:1.1,99999999999.2 1 1\n", "ReportParserException: The line number"},
        {"IEC_COVERAGE", "c.txt", "h\n1. (99999999999/1) - (1/2) a.st ; 1\n", "ReportParserException: The line number"},
        {"JACOCO", "broken.xml", unclosedXml, "ReportParserException"},
        {"LAUTERBACH_TRACE32", "t.xml", unclosedXml, "ReportParserException: SAXParseException: "},
        {"LCOV", "broken.info", "SF:a.c\nDA:1,1\nDA:-7,1\n",
         "ReportParserException: The line number \"-7\" in line 2 is outside the line range 0 to 2147483647."},
        {"LLVM", "export.json", R"({"data":[],"type":"llvm.coverage.json.export","version":"2.0.2"})",
         "ReportParserException: Unsupported LLVM Coverage Report Version: 2.0.2. Supported: 2.0.0, 2.0.1"},
        {"SIMPLE", "s.txt", "a.c\n99999999999\n", "ReportParserException: The line number"},
        {"VS_COVERAGE", "v.xml", unclosedXml, "ReportParserException: SAXParseException: "},
        {"XCODE", "x.txt", "a.c:\n    99999999999: 1\n", "ReportParserException: The line number"},
        {"JLINK_CSV", "j.csv", "name,age\n", "ReportParserException: Could not parse report in unsupported format."},
    };
    for (const Case& testCase : cases) {
        TemporaryDirectory directory;
        const fs::path report = directory.writeFile(testCase.fileName, testCase.report);
        const fs::path output = directory.path() / "report.json";
        ProcessResult result = runCompact(testCase.format, output, {report});
        const std::string named = "Cannot read the coverage report " + report.string() + ": " + testCase.message;
        EXPECT_EQ(result.status, 1) << testCase.format;
        EXPECT_EQ(result.err.substr(0, named.size()), named) << testCase.format << ": " << result.err;
        EXPECT_EQ(result.err.find("\tat "), std::string::npos) << testCase.format << ": " << result.err;
        EXPECT_FALSE(fs::exists(output)) << testCase.format;
        ProcessResult traced = runCompact(testCase.format, output, {report}, {"--stacktrace"});
        EXPECT_EQ(traced.status, 1) << testCase.format;
        EXPECT_NE(traced.err.find(named), std::string::npos) << testCase.format << ": " << traced.err;
        EXPECT_NE(traced.err.find("\tat "), std::string::npos) << testCase.format << ": " << traced.err;
        EXPECT_FALSE(fs::exists(output)) << testCase.format;
    }
}

// A report of which its parser takes no source file is not silent; the run goes on as before.
TEST(CompactEndToEndTest, ReportWithoutCoverageGivesOneWarningNamingTheFileAndFormat) {
    TemporaryDirectory directory;
    const fs::path empty = directory.writeFile("empty.gcov", "");
    const fs::path lcov = directory.writeFile("wrong.gcov", "SF:a.c\nDA:1,1\nend_of_record\n");
    const fs::path headersOnly = directory.writeFile("headers.gcov", "-:0:Source:a.c\n");
    const fs::path output = directory.path() / "report.json";
    ProcessResult result = runCompact("GCOV", output, {empty, lcov, headersOnly, headersOnly});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "No coverage found in " + empty.string() + ": it may not be a GCOV report.\n" +
                              "No coverage found in " + lcov.string() + ": it may not be a GCOV report.\n");
    EXPECT_EQ(quorvane::foundation::io::FileSystemUtils::readFileBinary(output), R"({"version":1,"coverage":[]})");
}

// A counter beyond 32 bits survives compact and a compact of its output.
TEST(CompactEndToEndTest, LargeProbeCountsSurviveTwoCompacts) {
    TemporaryDirectory directory;
    const fs::path report = directory.writeFile(
        "ctc.xml", "<r><file name='a.c'><function name='f'><probe type='function' line='1' nesting='0' "
                   "count1='3000000000'/></function></file></r>");
    const std::string first = compacted("CTC", {report});
    EXPECT_NE(first.find(R"("executionCount":3000000000)"), std::string::npos) << first;
    const fs::path compact = directory.writeFile("first.json", first);
    EXPECT_EQ(compacted("QUORVANE_COMPACT_COVERAGE", {compact}), first);
}

}  // namespace
