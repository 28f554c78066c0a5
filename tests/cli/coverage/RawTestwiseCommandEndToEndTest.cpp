#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/io/CompressedTextDecoding.hpp"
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

constexpr const char* RESULT_DEFAULT =
    "You did not specify a test result for test %. Using default of PASSED. You should explicitly set a test "
    "result in the metadata.json\n";
constexpr const char* DURATION_DEFAULT =
    "You did not specify a duration for test %. Using default of 1s. You should explicitly set a duration in the "
    "metadata.json\n";

std::string defaultMessage(const char* pattern, const std::string& uniformPath) {
    std::string text = pattern;
    text.replace(text.find('%'), 1, uniformPath);
    return text;
}

ProcessResult raw(const fs::path& output, const std::vector<fs::path>& inputs,
                    const std::vector<std::string>& extra = {}) {
    return quorvane::tests::support::runCoverageCommand("raw", output, inputs, extra);
}

/** Two tests: one with full metadata and a UTF-16 report, one without result and duration. */
void writeTwoTests(const TemporaryDirectory& dir) {
    dir.writeFile("a/metadata.json",
                  R"({"testInfo":{"uniformPath":"suite/A","duration":2.5,"result":"FAILURE","content":"old",)"
                  R"("paths":[{"path":"p","files":[{"fileName":"f","coveredLines":"1-2"}]}],)"
                  R"("coverage":{"src/x.c":"3,5-7"},"properties":{"k":"v"}}})");
    dir.writeFile("a/BULLSEYE/report.csv", std::string("\xFF\xFE" "a\0,\0" "\xE4\0", 8));
    dir.writeFile("b/metadata.json", R"({"testInfo":{"uniformPath":"suite/B"}})");
    dir.writeFile("b/BULLSEYE/only.csv", "line \"quoted\"\n");
}

constexpr const char* TWO_TESTS_JSON =
    R"({"tests":[{"uniformPath":"suite/A","content":"a,ä","duration":2.5,"result":"FAILURE",)"
    R"("coverage":{"src/x.c":"3,5-7"},"properties":{"k":"v"}},)"
    R"({"uniformPath":"suite/B","content":"line \"quoted\"\n","duration":1.0,"result":"PASSED"}],)"
    R"("format":"BULLSEYE","partial":%})";

std::string twoTestsJson(bool partial) {
    std::string text = TWO_TESTS_JSON;
    text.replace(text.find('%'), 1, partial ? "true" : "false");
    return text;
}

TEST(RawTestwiseCommandEndToEndTest, WritesTheUncompressedReport) {
    TemporaryDirectory dir;
    writeTwoTests(dir);
    for (bool complete : {false, true}) {
        const fs::path output = dir.path() / (complete ? "complete/deeper/out.json" : "partial.json");
        std::vector<std::string> flags = {"-u"};
        if (complete) {
            flags.push_back("-c");
        }
        ProcessResult result = raw(output, {dir.path() / "a", dir.path() / "b"}, flags);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, defaultMessage(RESULT_DEFAULT, "suite/B") + defaultMessage(DURATION_DEFAULT, "suite/B"));
        EXPECT_EQ(FileSystemUtils::readFileBinary(output), twoTestsJson(!complete));
    }
}

TEST(RawTestwiseCommandEndToEndTest, CompressedReportInflatesToTheUncompressedOne) {
    TemporaryDirectory dir;
    writeTwoTests(dir);
    // Enough text that the compressed stream spans several blocks.
    std::string big;
    for (int i = 0; i < 20000; ++i) {
        big += "row " + std::to_string(i * 7919 % 10007) + "\n";
    }
    dir.writeFile("c/metadata.json", R"({"testInfo":{"uniformPath":"suite/C","duration":3,"result":"PASSED"}})");
    dir.writeFile("c/BULLSEYE/big.csv", big);
    const std::vector<fs::path> inputs = {dir.path() / "a", dir.path() / "b", dir.path() / "c"};

    ProcessResult plain = ProcessRunner::runTool(
        {"coverage", "raw-testwise", "-i", inputs[0].string(), "-i", inputs[1].string(), "-i", inputs[2].string(),
         "--uncompressed", "--output-file", (dir.path() / "plain.json").string()});
    ProcessResult packed = raw(dir.path() / "packed.txt", inputs);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(packed.status, 0) << packed.err;
    const std::string json = FileSystemUtils::readFileBinary(dir.path() / "plain.json");
    const std::string text = FileSystemUtils::readFileBinary(dir.path() / "packed.txt");
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(quorvane::tests::support::inflateZlib(quorvane::tests::support::decodeBase64(text)), json);
    EXPECT_LT(text.size(), json.size());
}

TEST(RawTestwiseCommandEndToEndTest, EveryReportFileOfATestIsOneEntryWithItsDefaultsAnnouncedEachTime) {
    TemporaryDirectory dir;
    dir.writeFile("metadata.json", R"({"testInfo":{"uniformPath":"T"}})");
    dir.writeFile("BULLSEYE/one", "1");
    dir.writeFile("BULLSEYE/sub/two", "2");
    const fs::path output = dir.path() / "out/report.json";
    ProcessResult result = raw(output, {dir.path()}, {"-u"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string pair = defaultMessage(RESULT_DEFAULT, "T") + defaultMessage(DURATION_DEFAULT, "T");
    EXPECT_EQ(result.err, pair + pair);
    const std::string json = FileSystemUtils::readFileBinary(output);
    EXPECT_THAT(json, HasSubstr(R"({"uniformPath":"T","content":"1","duration":1.0,"result":"PASSED"})"));
    EXPECT_THAT(json, HasSubstr(R"({"uniformPath":"T","content":"2","duration":1.0,"result":"PASSED"})"));
}

TEST(RawTestwiseCommandEndToEndTest, FormatFolderNames) {
    struct Case {
        std::vector<std::string> folders;
        int status;
        std::string out;
        std::string errPart;
        std::string format;
    };
    const std::vector<Case> cases = {
        {{"SIMPLE"}, 0, "Declared coverage format SIMPLE is not BULLSEYE coverage.\n", "", "SIMPLE"},
        {{"bullseye"}, 1, "", "bullseye", ""},
        {{"BULLSEYE", "bullseye"},
         1,
         "",
         "Found varying coverage format folders. The raw-testwise command does not support aggregating test coverage "
         "of multiple coverage formats.\n",
         ""},
    };
    for (const Case& c : cases) {
        TemporaryDirectory dir;
        std::vector<fs::path> inputs;
        for (const std::string& folder : c.folders) {
            fs::path test = "test-" + std::to_string(inputs.size());
            dir.writeFile(test / "metadata.json", R"({"testInfo":{"uniformPath":"T","duration":1,"result":"PASSED"}})");
            dir.writeFile(test / folder / "r", "x");
            inputs.push_back(dir.path() / test);
        }
        const fs::path output = dir.path() / "out.json";
        ProcessResult result = raw(output, inputs, {"-u"});
        EXPECT_EQ(result.status, c.status) << c.folders[0];
        EXPECT_EQ(result.out, c.out);
        EXPECT_THAT(result.err, HasSubstr(c.errPart));
        if (c.status == 0) {
            EXPECT_THAT(FileSystemUtils::readFileBinary(output), HasSubstr("\"format\":\"" + c.format + "\""));
        } else {
            EXPECT_FALSE(fs::exists(output));
        }
    }
}

TEST(RawTestwiseCommandEndToEndTest, MissingFormatFoldersAreErrorsAndNothingIsWritten) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string errPart;
    };
    const std::vector<Case> cases = {
        {"no test", {{"readme.txt", ""}}, "No test was found in the input paths."},
        {"no folder", {{"t/metadata.json", "{\"testInfo\":{}}"}, {"t/BULLSEYE/.DS_Store", ""}},
         "None of the tests has a non-empty coverage format folder."},
        {"second test without folder",
         {{"a/metadata.json", "{\"testInfo\":{\"uniformPath\":\"A\"}}"}, {"a/BULLSEYE/r", "x"},
          {"b/metadata.json", "{\"testInfo\":{}}"}},
         "has no non-empty coverage format folder BULLSEYE."},
        {"metadata without test info", {{"t/metadata.json", "{}"}, {"t/BULLSEYE/r", "x"}}, "has no \"testInfo\""},
        {"malformed line range",
         {{"t/metadata.json", "{\"testInfo\":{\"coverage\":{\"f\":\"1-2-3\"}}}"}, {"t/BULLSEYE/r", "x"}},
         "Invalid line range in"},
    };
    for (const Case& c : cases) {
        TemporaryDirectory dir;
        for (const auto& [file, content] : c.files) {
            dir.writeFile(file, content);
        }
        std::vector<fs::path> inputs = {dir.path()};
        if (c.name == "second test without folder") {
            inputs = {dir.path() / "a", dir.path() / "b"};
        }
        const fs::path output = dir.path() / "out.txt";
        ProcessResult result = raw(output, inputs);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_THAT(result.err, HasSubstr(c.errPart)) << c.name;
        EXPECT_FALSE(fs::exists(output)) << c.name;
        if (c.name == "second test without folder") {
            // The first test was packed (and announced its defaults) before the second failed.
            EXPECT_THAT(result.err, HasSubstr(defaultMessage(RESULT_DEFAULT, "A")));
        }
    }
}

TEST(RawTestwiseCommandEndToEndTest, AnExistingOutputIsNeverReplaced) {
    TemporaryDirectory dir;
    writeTwoTests(dir);
    const fs::path output = dir.writeFile("out.txt", "keep");
    fs::create_symlink("nowhere", dir.path() / "dangling");
    for (const fs::path& existing : {output, dir.path() / "a", dir.path() / "dangling"}) {
        ProcessResult result = raw(existing, {dir.path() / "a"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "File for output path already exists and will not be overridden.\n");
    }
    EXPECT_EQ(FileSystemUtils::readFileBinary(output), "keep");
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

}  // namespace
