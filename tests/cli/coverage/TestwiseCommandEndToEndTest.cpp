#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/io/FileSystemUtils.hpp"
#include "support/CoverageCommandRun.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

using quorvane::foundation::io::FileSystemUtils;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::ProcessRunner;
using quorvane::tests::support::TemporaryDirectory;
using testing::HasSubstr;

// Followed by the test's metadata.json and the reason.
constexpr const char* COULD_NOT_PROCESS = "Could not process coverage with test info from metadata.json ";

ProcessResult testwise(const fs::path& output, const std::vector<fs::path>& inputs,
                    const std::vector<std::string>& extra = {}) {
    return quorvane::tests::support::runCoverageCommand("testwise", output, inputs, extra);
}

std::string utf16le(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

/**
 * Three tests, each in an input of its own so that their order is fixed: a SIMPLE report,
 * a compact report with partial and uncovered lines, and a test without format folders.
 */
struct ThreeTests {
    TemporaryDirectory dir;
    std::vector<fs::path> inputs;

    ThreeTests() {
        dir.writeFile("a/metadata.json",
                      R"({"testInfo":{"uniformPath":"suite/A","duration":0.25,"result":"FAILURE","message":"m",)"
                      R"("parameters":[{"value":"1","name":"p"}],"coverage":{"dropped":"1"}}})");
        dir.writeFile("a/SIMPLE/report.txt", "src/x.c\n1-3\nsrc/y.c\n10\n");
        dir.writeFile("b/metadata.json", utf16le(R"({"testInfo":{"uniformPath":"suite/B","result":"SKIPPED"}})"));
        dir.writeFile("b/QUORVANE_COMPACT_COVERAGE/c.json",
                      R"({"version":1,"coverage":[{"filePath":"src/y.c","fullyCoveredLines":"","partiallyCoveredLines":"11",)"
                      R"("uncoveredLines":"12"},{"filePath":"src/z.c","fullyCoveredLines":"","uncoveredLines":"5-6"}]})");
        dir.writeFile("c/metadata.json", R"({"testInfo":{"uniformPath":"suite/C","duration":2}})");
        inputs = {dir.path() / "a", dir.path() / "b", dir.path() / "c"};
    }
};

TEST(TestwiseCommandEndToEndTest, WritesTheReportOfAllTests) {
    ThreeTests fixture;
    const fs::path output = fixture.dir.path() / "out/report.json";
    ProcessResult result = testwise(output, fixture.inputs);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Converting " + (fixture.inputs[0] / "SIMPLE/report.txt").string() + "...\n" + "Converting " +
                  (fixture.inputs[1] / "QUORVANE_COMPACT_COVERAGE/c.json").string() + "...\n");
    EXPECT_EQ(result.err,
              "You did not specify a duration for test suite/B. Using default of 1s. You should explicitly set a "
              "duration in the metadata.json\n"
              "You did not specify a test result for test suite/C. Using default of PASSED. You should explicitly "
              "set a test result in the metadata.json\n");
    EXPECT_EQ(FileSystemUtils::readFileBinary(output),
              R"({"version":2,"partial":true,"files":[{"path":"src/x.c"},{"path":"src/y.c"},{"path":"src/z.c"}],)"
              R"("tests":[{"uniformPath":"suite/A","parameters":[{"value":"1","name":"p"}],"duration":0.25,)"
              R"("result":"FAILURE","message":"m","coverage":{"0":"1-3","1":"10"}},)"
              R"({"uniformPath":"suite/B","duration":1.0,"result":"SKIPPED","coverage":{"1":"11"}},)"
              R"({"uniformPath":"suite/C","duration":2.0,"result":"PASSED","coverage":{}}],"executionUnits":[]})");
}

TEST(TestwiseCommandEndToEndTest, CoverableLinesAndCompleteness) {
    ThreeTests fixture;
    const fs::path output = fixture.dir.path() / "report.json";
    ProcessResult result = testwise(output, fixture.inputs, {"-u", "-c"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(FileSystemUtils::readFileBinary(output),
                testing::StartsWith(R"({"version":2,"partial":false,"files":[{"path":"src/x.c","coverableLines":"1-3"},)"
                                    R"({"path":"src/y.c","coverableLines":"10-12"},)"
                                    R"({"path":"src/z.c","coverableLines":"5-6"}],"tests":[)"));
}

TEST(TestwiseCommandEndToEndTest, NoTestFoundGivesAnEmptyReport) {
    TemporaryDirectory dir;
    dir.writeFile("in/Metadata.json", "{}");
    const fs::path output = dir.path() / "report.json";
    ProcessResult result = testwise(output, {dir.path() / "in"}, {"--complete"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "No metadata.json found in input path or any descendant.\n");
    EXPECT_EQ(FileSystemUtils::readFileBinary(output),
              R"({"version":2,"partial":false,"files":[],"tests":[],"executionUnits":[]})");
}

TEST(TestwiseCommandEndToEndTest, EmptyFormatFolderIsSkippedWithAMessage) {
    TemporaryDirectory dir;
    dir.writeFile("metadata.json", R"({"testInfo":{"uniformPath":"T","duration":1,"result":"PASSED"}})");
    dir.writeFile("LCOV/.DS_Store", "");
    const fs::path output = dir.path() / "report.json";
    ProcessResult result = testwise(output, {dir.path()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "No coverage reports found for provided coverage directory " + (dir.path() / "LCOV").string() +
                              ".\n");
    EXPECT_THAT(FileSystemUtils::readFileBinary(output), HasSubstr(R"("coverage":{}}])"));
}

TEST(TestwiseCommandEndToEndTest, BadInputsEndTheRunWithoutOutput) {
    struct Case {
        std::string name;
        std::string metadata;
        std::vector<std::pair<std::string, std::string>> reports;
        std::string err;
    };
    const std::string good = R"({"testInfo":{"uniformPath":"T","duration":1,"result":"PASSED"}})";
    const std::vector<Case> cases = {
        {"lower-case result", R"({"testInfo":{"result":"passed"}})", {},
         "JsonProcessingException: Cannot read ETestExecutionResult from \"passed\""},
        {"unknown property", R"({"testInfo":{"uniformPath":"T","owner":"me"}})", {},
         "JsonProcessingException: Unrecognized field \"owner\""},
        {"unknown root property", R"({"testInfo":{},"version":2})", {},
         "JsonProcessingException: Unrecognized field \"version\""},
        {"no test info", "{}", {{"SIMPLE/r", "a.c\n1\n"}}, "NullReferenceException: "},
        {"malformed line range", R"({"testInfo":{"coverage":{"f":"1,,x"}}})", {}, "AssertionError: "},
        {"invalid JSON", R"({"testInfo":)", {}, "JsonProcessingException: "},
        {"unreadable report", good, {{"LCOV/r.info", "DA:1,1\n"}}, "Cannot read the coverage report "},
        {"lower-case format folder", good, {{"lcov/r.info", "SF:a\nDA:1,1\nend_of_record\n"}},
         "Found unsupported format folder lcov in directory "},
    };
    for (const Case& c : cases) {
        TemporaryDirectory dir;
        dir.writeFile("t/metadata.json", c.metadata);
        for (const auto& [file, content] : c.reports) {
            dir.writeFile(fs::path("t") / file, content);
        }
        const fs::path output = dir.path() / "report.json";
        ProcessResult result = testwise(output, {dir.path() / "t"});
        EXPECT_EQ(result.status, 1) << c.name;
        const std::string expected = c.err.starts_with("Found") ? c.err
                                                                : COULD_NOT_PROCESS +
                                                                      (dir.path() / "t" / "metadata.json").string() +
                                                                      ": " + c.err;
        EXPECT_THAT(result.err, testing::StartsWith(expected)) << c.name;
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
}

TEST(TestwiseCommandEndToEndTest, AnExistingOutputIsNeverReplaced) {
    TemporaryDirectory dir;
    const fs::path output = dir.writeFile("report.json", "keep");
    ProcessResult result = testwise(output, {dir.path() / "missing"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "File for output path already exists and will not be overridden.\n");
    EXPECT_EQ(FileSystemUtils::readFileBinary(output), "keep");
}

}  // namespace
