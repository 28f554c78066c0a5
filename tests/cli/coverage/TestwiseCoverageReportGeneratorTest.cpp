#include "cli/coverage/TestwiseCoverageReportGenerator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cli/coverage/FileTraversalUtils.hpp"
#include "cli/shell/ExitHelper.hpp"
#include "json/JsonSerializationException.hpp"
#include "json/LineRangeSerializer.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

using quorvane::json::JsonSerializationException;
using quorvane::json::LineRangeSerializer;
using quorvane::cli::shell::ExitHelper;
using quorvane::cli::coverage::FileTraversalUtils;
using quorvane::cli::coverage::TestwiseCoverageReportGenerator;
using quorvane::tests::support::TemporaryDirectory;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using TestInfo = TestwiseCoverageReportGenerator::TestInfo;
using Report = TestwiseCoverageReportGenerator::TestwiseCoverageReport;

std::vector<std::pair<std::string, std::string>> coverageOf(const TestInfo& test) {
    std::vector<std::pair<std::string, std::string>> coverage;
    for (const auto& [key, lines] : test.coverage.value()) {
        coverage.emplace_back(key, LineRangeSerializer::toRangeText(lines));
    }
    return coverage;
}

std::vector<std::string> pathsOf(const Report& report) {
    std::vector<std::string> paths;
    for (const auto& file : report.files) {
        paths.push_back(file.path.value());
    }
    return paths;
}

/** Runs discovery and the generator over the directory, with both output streams captured. */
struct Generation {
    std::optional<Report> report;
    std::string out;
    std::string err;
    std::optional<int> exitStatus;
};

Generation generate(const fs::path& input, bool includeCoverableLines) {
    Generation run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        auto tests = FileTraversalUtils::retrieveTestInputsByInputPaths({input.string()});
        run.report = TestwiseCoverageReportGenerator::createReport(tests, true, includeCoverableLines);
    } catch (const ExitHelper::ExitRequest& exit) {
        run.exitStatus = exit.getStatus();
    }
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

constexpr const char* FULL_METADATA = R"({"testInfo":{"uniformPath":"%s","duration":0.5,"result":"FAILURE"}})";

std::string metadataOf(const std::string& uniformPath) {
    std::string text = FULL_METADATA;
    text.replace(text.find("%s"), 2, uniformPath);
    return text;
}

TEST(TestwiseCoverageReportGeneratorTest, TestsShareFileIndicesInOrderOfFirstAppearance) {
    TemporaryDirectory dir;
    dir.writeFile("a/metadata.json", metadataOf("A"));
    // The parser records x before y; uncovered-only u gets an index but no key.
    dir.writeFile("a/SIMPLE/report.txt", "x.c\n1-3\ny.c\n7\n");
    dir.writeFile("a/LCOV/report.info", "SF:u.c\nDA:4,0\nend_of_record\nSF:y.c\nDA:9,0\nDA:8,2\nend_of_record\n");
    // Two inputs keep the test order.
    dir.writeFile("b/metadata.json", metadataOf("B"));
    dir.writeFile("b/SIMPLE/report.txt", "z.c\n5\ny.c\n7-8\n");

    for (bool includeCoverableLines : {false, true}) {
        testing::internal::CaptureStdout();
        auto tests = FileTraversalUtils::retrieveTestInputsByInputPaths(
            {(dir.path() / "a").string(), (dir.path() / "b").string()});
        Report report = TestwiseCoverageReportGenerator::createReport(tests, true, includeCoverableLines);
        testing::internal::GetCapturedStdout();

        ASSERT_EQ(report.tests.size(), 2U);
        std::vector<std::string> paths = pathsOf(report);
        ASSERT_EQ(paths.size(), 4U);
        EXPECT_EQ(paths[3], "z.c");
        auto index = [&](const std::string& path) {
            return std::to_string(std::find(paths.begin(), paths.end(), path) - paths.begin());
        };
        // Within the SIMPLE report x comes before y, wherever the folders stand in the listing.
        EXPECT_LT(index("x.c"), index("y.c"));
        EXPECT_THAT(coverageOf(report.tests[0]),
                    testing::UnorderedElementsAre(Pair(index("x.c"), "1-3"), Pair(index("y.c"), "7-8")));
        EXPECT_THAT(coverageOf(report.tests[1]),
                    testing::UnorderedElementsAre(Pair("3", "5"), Pair(index("y.c"), "7-8")));
        EXPECT_EQ(report.tests[1].uniformPath, "B");
        if (includeCoverableLines) {
            auto coverable = [&](const std::string& path) {
                const auto& file = report.files[std::stoul(index(path))];
                return LineRangeSerializer::toRangeText(file.coverableLines.value());
            };
            EXPECT_EQ(coverable("u.c"), "4");
            EXPECT_EQ(coverable("y.c"), "7-9");
            EXPECT_EQ(coverable("z.c"), "5");
        } else {
            EXPECT_FALSE(report.files[0].coverableLines);
        }
    }
}

TEST(TestwiseCoverageReportGeneratorTest, EachReportStartsWithoutTheFilesAndTestsOfAnEarlierOne) {
    TemporaryDirectory dir;
    dir.writeFile("a/metadata.json", metadataOf("A"));
    dir.writeFile("a/SIMPLE/r", "a.c\n1\n");
    dir.writeFile("b/metadata.json", metadataOf("B"));
    dir.writeFile("b/SIMPLE/r", "b.c\n2\n");
    Generation first = generate(dir.path() / "a", true);
    Generation second = generate(dir.path() / "b", true);
    ASSERT_TRUE(first.report && second.report);
    EXPECT_THAT(pathsOf(*second.report), ElementsAre("b.c"));
    ASSERT_EQ(second.report->tests.size(), 1U);
    EXPECT_THAT(coverageOf(second.report->tests[0]), ElementsAre(Pair("0", "2")));
    EXPECT_EQ(LineRangeSerializer::toRangeText(second.report->files[0].coverableLines.value()), "2");
}

TEST(TestwiseCoverageReportGeneratorTest, DefaultsAreAnnouncedResultFirst) {
    TemporaryDirectory dir;
    dir.writeFile("metadata.json", R"({"testInfo":{"content":"c","paths":[{"path":"p","files":[]}],
                                       "coverage":{"x":"1-2"},"properties":{"k":"v"}}})");
    Generation run = generate(dir.path(), false);
    ASSERT_TRUE(run.report);
    EXPECT_EQ(run.err,
              "You did not specify a test result for test null. Using default of PASSED. You should explicitly set a "
              "test result in the metadata.json\n"
              "You did not specify a duration for test null. Using default of 1s. You should explicitly set a "
              "duration in the metadata.json\n");
    const TestInfo& test = run.report->tests.at(0);
    EXPECT_EQ(test.result, TestInfo::ETestExecutionResult::PASSED);
    EXPECT_EQ(test.duration, 1.0);
    EXPECT_EQ(test.content, "c");
    EXPECT_FALSE(test.paths);
    EXPECT_TRUE(test.coverage.value().empty());
    EXPECT_EQ(test.properties.value().at("k"), "v");
}

TEST(TestwiseCoverageReportGeneratorTest, UnsupportedFolderEndsTheRunNamingAllFormats) {
    TemporaryDirectory dir;
    dir.writeFile("t/metadata.json", metadataOf("T"));
    dir.writeFile("t/lcov/r.info", "SF:a\nDA:1,1\nend_of_record\n");
    Generation run = generate(dir.path(), false);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "Found unsupported format folder lcov in directory " + (dir.path() / "t").string() +
                           ". Supported formats are: [CLOVER, COBERTURA, QUORVANE_COMPACT_COVERAGE, CTC, GCOV, "
                           "DOT_COVER, GOLANG_COVERAGE, IEC_COVERAGE, JACOCO, LAUTERBACH_TRACE32, LCOV, LLVM, "
                           "SIMPLE, VS_COVERAGE, XCODE, JLINK_CSV]\n");
}

TEST(TestwiseCoverageReportGeneratorTest, UnreadableInputsEndTheRunWithOneMessage) {
    // The message names the test's metadata.json and says why, without --stacktrace.
    struct Case {
        std::string file;
        std::string content;
        std::string reason;
    };
    const std::string unknown = "JsonProcessingException: Unrecognized field ";
    const std::vector<Case> cases = {
        {"metadata.json", R"({"testInfo":{"result":"passed"}})",
         "JsonProcessingException: Cannot read ETestExecutionResult from \"passed\": not one of the values accepted "
         "[PASSED, IGNORED, SKIPPED, FAILURE, ERROR, INCONCLUSIVE] (at line 1, column 31, path $.testInfo.result)"},
        {"metadata.json", R"({"testInfo":{},"extra":1})",
         unknown + "\"extra\" (TestNameInfo), not marked as ignorable (at line 1, column 23, path $)"},
        {"metadata.json", R"({"testInfo":{"parameters":[{"name":"n","value":"v","type":"t"}]}})",
         unknown + "\"type\" (TestParameter), not marked as ignorable (at line 1, column 58, path "
                   "$.testInfo.parameters[0])"},
        {"metadata.json", R"({"testInfo":{"coverage":{"f":"1-x"}}})", "AssertionError: Unexpected character x in 1-x"},
        {"metadata.json", R"({"other":{}})",
         unknown + "\"other\" (TestNameInfo), not marked as ignorable (at line 1, column 9, path $)"},
        {"metadata.json", "null", "JsonSerializationException: <metadata> holds null instead of a test description."},
        {"metadata.json", "[]",
         "JsonProcessingException: Cannot read TestNameInfo from a JSON array (at line 1, column 1, path $)"},
        {"metadata.json", "", "JsonProcessingException: The document is empty. (at line 1, column 1)"},
        {"metadata.json", "{'testInfo':{}}",
         "JsonProcessingException: Missing a name for object member. (at line 1, column 2)"},
        {"LCOV/r.info", "DA:1,1\n",
         "Cannot read the coverage report <dir>/LCOV/r.info: ReportParserException: Parse error. No file for coverage "
         "info in line 0"},
    };
    for (const Case& testCase : cases) {
        TemporaryDirectory dir;
        dir.writeFile("metadata.json", "{\"testInfo\":{}}");
        dir.writeFile(testCase.file, testCase.content);
        Generation run = generate(dir.path(), false);
        const std::string metadata = (dir.path() / "metadata.json").string();
        std::string reason = testCase.reason;
        for (const auto& [placeholder, text] : {std::pair<std::string, std::string>{"<metadata>", metadata},
                                                std::pair<std::string, std::string>{"<dir>", dir.path().string()}}) {
            for (std::size_t at = reason.find(placeholder); at != std::string::npos;
                 at = reason.find(placeholder, at + text.size())) {
                reason.replace(at, placeholder.size(), text);
            }
        }
        EXPECT_EQ(run.exitStatus, 1) << testCase.content;
        EXPECT_EQ(run.err, "Could not process coverage with test info from metadata.json " + metadata + ": " + reason + "\n")
            << testCase.content;
    }
}

TEST(TestwiseCoverageReportGeneratorTest, ReadsMetadataStrictlyInEveryJsonEncoding) {
    const std::string json = R"({"testInfo":{"uniformPath":"t/ä","result":"SKIPPED","empty":false,)"
                             R"("paths":[{"path":"p","files":[{"fileName":"f","coveredLines":"1,3-4"}]}]}})";
    auto utf16 = [&](bool bigEndian) {
        std::u16string units;
        for (char32_t c : std::u32string(U"{\"testInfo\":{\"uniformPath\":\"t/ä\",\"result\":\"SKIPPED\"}}")) {
            units.push_back(static_cast<char16_t>(c));
        }
        std::string bytes;
        for (char16_t unit : units) {
            char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    auto utf32le = [&] {
        std::string bytes;
        for (char32_t c : std::u32string(U"{\"testInfo\":{\"uniformPath\":\"t/ä\",\"result\":\"SKIPPED\"}}")) {
            bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), '\0', '\0'};
        }
        return bytes;
    };
    const std::vector<std::string> documents = {
        json, "\xEF\xBB\xBF" + json, utf16(false), "\xFF\xFE" + utf16(false), utf16(true), "\xFE\xFF" + utf16(true),
        utf32le(),
    };
    for (const std::string& document : documents) {
        TemporaryDirectory dir;
        std::optional<TestInfo> test =
            TestwiseCoverageReportGenerator::extractTestInfoFromMetadataJson(dir.writeFile("metadata.json", document));
        ASSERT_TRUE(test);
        EXPECT_EQ(test->uniformPath, "t/\u00e4");
        EXPECT_EQ(test->result, TestInfo::ETestExecutionResult::SKIPPED);
    }
}

// Among many tests, a read failure must name its file; a malformed line range is one of them.
TEST(TestwiseCoverageReportGeneratorTest, ReadFailuresAreOrdinaryErrorsNamingTheFile) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"testInfo":{"paths":[{"path":"p","files":[{"fileName":"f","coveredLines":"1--2"}]}]}})", "1--2"},
        {R"({"testInfo":{"result":"passed"}})", "$.testInfo.result"},
        {"", "empty"},
    };
    for (const auto& [document, reason] : cases) {
        TemporaryDirectory dir;
        const fs::path file = dir.writeFile("metadata.json", document);
        try {
            TestwiseCoverageReportGenerator::extractTestInfoFromMetadataJson(file);
            ADD_FAILURE() << document;
        } catch (const JsonSerializationException& failure) {
            EXPECT_THAT(failure.getMessage().value_or(""), HasSubstr(file.string())) << document;
            EXPECT_THAT(failure.toString(), HasSubstr(reason)) << document;
        }
    }
}

}  // namespace
