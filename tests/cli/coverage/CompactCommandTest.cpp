// End-to-end runs of `coverage compact` with the built executable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/coverage/CompactCommand.hpp"
#include "cli/coverage/CompactCoverageConverter.hpp"
#include "formats/CoverageReportParserFactory.hpp"
#include "formats/LineParserTestSupport.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "json/JsonUtils.hpp"
#include "support/CoverageCommandRun.hpp"
#include "support/DirectoryListing.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::tests::support::ProcessResult;
using quorvane::tests::support::ProcessRunner;
using quorvane::tests::support::namesIn;
using quorvane::tests::support::runCompact;
using quorvane::tests::support::TemporaryDirectory;

std::string contentOf(const fs::path& file) {
    return quorvane::foundation::io::FileSystemUtils::readFileBinary(file);
}

class CompactCommandTest : public ::testing::Test {
protected:
    /** Runs `coverage compact -f FORMAT -o OUTPUT` with `-i` for each input and the extra arguments. */
    ProcessResult compact(const std::string& format, const std::vector<fs::path>& inputs,
                          const std::vector<std::string>& extra = {}) const {
        return runCompact(format, output(), inputs, extra);
    }

    /** The output of a run that must succeed. */
    std::string converted(const std::string& format, const std::vector<fs::path>& inputs,
                          const std::vector<std::string>& extra = {}) const {
        fs::remove(output());
        ProcessResult result = compact(format, inputs, extra);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return contentOf(output());
    }

    fs::path output() const { return directory_.path() / "out" / "report.json"; }
    fs::path write(const std::string& name, std::string_view content) const {
        return directory_.writeFile(name, content);
    }

    TemporaryDirectory directory_;
};

TEST_F(CompactCommandTest, WritesOneCompactDocumentIntoANewDirectory) {
    auto report = write("in/a.simple", "src/b.cpp\n1-3\n7\nsrc/a.cpp\n2\nsrc/empty.cpp\n");
    EXPECT_EQ(converted("simple", {report}),
              R"({"version":1,"coverage":[{"filePath":"src/a.cpp","fullyCoveredLines":"2"},)"
              R"({"filePath":"src/b.cpp","fullyCoveredLines":"1-3,7"}]})");
    EXPECT_EQ(namesIn(output().parent_path()), std::vector<std::string>{"report.json"});
}

TEST_F(CompactCommandTest, RefusesAnExistingOutputWithoutTouchingIt) {
    auto report = write("a.simple", "A\n1\n");
    fs::create_directories(output().parent_path());
    for (bool asDanglingLink : {false, true}) {
        fs::remove(output());
        if (asDanglingLink) {
            fs::create_symlink(directory_.path() / "nowhere", output());
        } else {
            std::ofstream(output()) << "keep";
        }
        ProcessResult result = compact("SIMPLE", {report});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "File for output path already exists and will not be overridden.\n");
        EXPECT_FALSE(fs::exists(directory_.path() / "nowhere"));
    }
    fs::remove(output());
    fs::create_directories(output());
    EXPECT_EQ(compact("SIMPLE", {report}).status, 1);
}

TEST_F(CompactCommandTest, MissingInputAmongSeveralEndsTheRunWithoutOutput) {
    auto first = write("a.simple", "A\n1\n");
    auto third = write("c.simple", "C\n1\n");
    auto missing = directory_.path() / "missing.simple";
    ProcessResult result = compact("SIMPLE", {first, missing, third});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Input file/directory " + missing.string() + " does not exist.\n");
    EXPECT_FALSE(fs::exists(output()));
}

// System file names and anything but regular files below a directory are no reports; a
// pipe is never opened (the run would block on it).
TEST_F(CompactCommandTest, NothingFoundIsAnErrorAndSpecialFilesAreSkipped) {
    write("in/.DS_Store", "A\n1\n");
    write("in/sub/backup.simple~", "A\n1\n");
    write("in/__MACOSX.simple", "A\n1\n");
    fs::create_directories(directory_.path() / "in" / "empty");
    ASSERT_EQ(::mkfifo((directory_.path() / "in" / "pipe.simple").c_str(), 0600), 0);
    fs::create_symlink(directory_.path() / "in" / "pipe.simple", directory_.path() / "in" / "link.simple");
    ProcessResult result = compact("SIMPLE", {directory_.path() / "in"});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.err, "The provided input paths do not contain any report file.\n");
    EXPECT_FALSE(fs::exists(output()));

    write("in/deep/er/real.simple", "A\n1\n");
    fs::create_symlink(directory_.path() / "in" / "deep" / "er" / "real.simple", directory_.path() / "in" / "l.simple");
    EXPECT_EQ(converted("SIMPLE", {directory_.path() / "in"}),
              R"({"version":1,"coverage":[{"filePath":"A","fullyCoveredLines":"1"}]})");
}

TEST_F(CompactCommandTest, SameReportTwiceGivesTheSameResultAsOnce) {
    auto report = write("in/a.simple", "A\n1-3\nB\n4\n");
    std::string once = converted("SIMPLE", {report});
    EXPECT_EQ(converted("SIMPLE", {report, report}), once);
    EXPECT_EQ(converted("SIMPLE", {report, directory_.path() / "in"}), once);
}

TEST_F(CompactCommandTest, MergesRegardlessOfOrder) {
    auto uncovered = write("u.json",
                           R"({"coverage":[{"filePath":"A","fullyCoveredLines":"","partiallyCoveredLines":"2",)"
                           R"("uncoveredLines":"1,3-4"}]})");
    auto covered = write("c.json", R"({"version":1,"coverage":[{"filePath":"A","fullyCoveredLines":"1-2"}]})");
    std::string expected =
        R"({"version":1,"coverage":[{"filePath":"A","fullyCoveredLines":"1-2","uncoveredLines":"3-4"}]})";
    EXPECT_EQ(converted("QUORVANE_COMPACT_COVERAGE", {uncovered, covered}, {"-u"}), expected);
    EXPECT_EQ(converted("QUORVANE_COMPACT_COVERAGE", {covered, uncovered}, {"-u"}), expected);
}

TEST_F(CompactCommandTest, UncoveredLinesOnlyWithTheFlag) {
    auto report = write("r.json",
                        R"({"version":1,"coverage":[{"filePath":"covered","fullyCoveredLines":"1",)"
                        R"("uncoveredLines":"2-3"},{"filePath":"dead","fullyCoveredLines":"","uncoveredLines":"5"},)"
                        R"({"filePath":"nothing","fullyCoveredLines":""}]})");
    EXPECT_EQ(converted("QUORVANE_COMPACT_COVERAGE", {report}),
              R"({"version":1,"coverage":[{"filePath":"covered","fullyCoveredLines":"1"}]})");
    EXPECT_EQ(converted("QUORVANE_COMPACT_COVERAGE", {report}, {"--include-uncovered-lines"}),
              R"({"version":1,"coverage":[{"filePath":"covered","fullyCoveredLines":"1","uncoveredLines":"2-3"},)"
              R"({"filePath":"dead","fullyCoveredLines":"","uncoveredLines":"5"},)"
              R"({"filePath":"nothing","fullyCoveredLines":""}]})");
}

TEST_F(CompactCommandTest, UpperCaseSortsFirst) {
    auto report = write("r.simple", "b\n1\nB\n1\na\n1\n");
    EXPECT_EQ(converted("SIMPLE", {report}),
              R"({"version":1,"coverage":[{"filePath":"B","fullyCoveredLines":"1"},)"
              R"({"filePath":"a","fullyCoveredLines":"1"},{"filePath":"b","fullyCoveredLines":"1"}]})");
}

// A path known through probes alone is kept with empty fully covered lines; a later
// entry's probes replace the earlier ones of the same path.
TEST_F(CompactCommandTest, ProbesOnlyPathsAreKeptAndLaterProbesWin) {
    std::string firstProbes = R"([{"type":"statement","line":3,"executionCount":1}])";
    std::string laterProbes = R"([{"type":"statement","line":4,"executionCount":2}])";
    auto first = write("1.json", R"({"coverage":[{"filePath":"P","fullyCoveredLines":"","coverageProbes":)" +
                                     firstProbes + "}]}");
    auto later = write("2.json", R"({"coverage":[{"filePath":"P","fullyCoveredLines":"","coverageProbes":)" +
                                     laterProbes + "}]}");
    EXPECT_EQ(converted("QUORVANE_COMPACT_COVERAGE", {first, later}),
              R"({"version":1,"coverage":[{"filePath":"P","fullyCoveredLines":"","coverageProbes":)" + laterProbes +
                  "}]}");
}

TEST_F(CompactCommandTest, ReportThatFailsToParseLeavesNoOutput) {
    auto good = write("good.json", R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1"}]})");
    struct Case {
        std::string format;
        std::string report;
        std::string message;
    };
    const Case cases[] = {
        {"QUORVANE_COMPACT_COVERAGE", "{not json", "ReportParserException"},
        {"QUORVANE_COMPACT_COVERAGE", R"({"version":1})", "coverage"},
        {"QUORVANE_COMPACT_COVERAGE", R"({"coverage":[null]})", "ReportParserException"},
        {"QUORVANE_COMPACT_COVERAGE", R"({"coverage":[{"fullyCoveredLines":"1"}]})", "filePath"},
        {"QUORVANE_COMPACT_COVERAGE", R"({"coverage":[{"filePath":"A"}]})", "fullyCoveredLines"},
        {"QUORVANE_COMPACT_COVERAGE", R"({"coverage":[{"filePath":"A","fullyCoveredLines":"","coverageProbes":[null]}]})",
         "ReportParserException"},
        {"QUORVANE_COMPACT_COVERAGE", R"({"coverage":[{"filePath":"A","fullyCoveredLines":"x"}]})", "x"},
        {"SIMPLE", "A\n1\n2147483648\n", "2147483648"},
    };
    for (const auto& c : cases) {
        auto bad = write("bad", c.report);
        ProcessResult result = compact(c.format, {good, bad});
        EXPECT_EQ(result.status, 1) << c.report;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.report << "\n" << result.err;
        EXPECT_FALSE(fs::exists(output())) << c.report;
    }
}

// A file size limit cuts the write short as a full disk would: an error, and neither the
// output nor a temporary file is left.
TEST_F(CompactCommandTest, FailedWriteLeavesNoFile) {
    std::string big = "A\n";
    for (int line = 1; line < 400000; line += 2) {
        big += std::to_string(line) + "\n";
    }
    auto report = write("big.simple", big);
    fs::create_directories(output().parent_path());
    std::string command = "ulimit -f 64; exec '" + std::string(QUORVANE_BUILD_EXECUTABLE) +
                          "' coverage compact -f SIMPLE -i '" + report.string() + "' -o '" + output().string() + "'";
    ProcessResult result = ProcessRunner::run("/bin/sh", {"-c", command});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("IOException"), std::string::npos) << result.err;
    EXPECT_TRUE(namesIn(output().parent_path()).empty());
}

// What the tool writes, read back with the same flag, is written again byte for byte.
TEST_F(CompactCommandTest, CompactReportRoundTripsByteForByte) {
    const fs::path fixtures = fs::path(QUORVANE_SOURCE_DIR) / "tests" / "fixtures";
    const std::pair<std::string, fs::path> inputs[] = {
        {"SIMPLE", fixtures / "SIMPLE" / "lines-and-ranges.simple"},
        {"QUORVANE_COMPACT_COVERAGE", fixtures / "QUORVANE_COMPACT_COVERAGE" / "with-probes.json"},
    };
    for (const auto& [format, input] : inputs) {
        for (const std::vector<std::string>& flag : {std::vector<std::string>{}, std::vector<std::string>{"-u"}}) {
            std::string first = converted(format, {input}, flag);
            auto again = write("again.json", first);
            EXPECT_EQ(converted("QUORVANE_COMPACT_COVERAGE", {again}, flag), first) << input;
        }
    }
    EXPECT_EQ(converted("QUORVANE_COMPACT_COVERAGE", {inputs[1].second}, {"-u"}),
              R"({"version":1,"coverage":[{"filePath":"src/C/probed.c","fullyCoveredLines":"","coverageProbes":[)"
              R"({"type":"statement","line":2,"executionCount":5}]},)"
              R"({"filePath":"src/a/dead.c","fullyCoveredLines":"","uncoveredLines":"3"},)"
              R"({"filePath":"src/b/decide.c","fullyCoveredLines":"1-4,9","partiallyCoveredLines":"5",)"
              R"("uncoveredLines":"6-8,10","coverageProbes":[{"type":"decision","line":5,"trueExecutionCount":2,)"
              R"("falseExecutionCount":0,"configurations":[{"executionCount":2,"description":"a && b",)"
              R"("decisionValue":true}],"conditions":[{"description":"a","fulfilled":true},{"fulfilled":false}]},)"
              R"({"type":"statement","line":9,"executionCount":4}]}]})");
    EXPECT_EQ(converted("SIMPLE", {inputs[0].second}, {"-u"}),
              R"({"version":1,"coverage":[{"filePath":"src/app/Empty.java","fullyCoveredLines":""},)"
              R"({"filePath":"src/app/Main.java","fullyCoveredLines":"1-4,9,12-20"},)"
              R"({"filePath":"src/app/Util.java","fullyCoveredLines":"7-9"}]})");
}

}  // namespace

namespace {

using quorvane::cli::coverage::CompactCommand;
using quorvane::cli::coverage::CompactCoverageConverter;
using quorvane::formats::CoverageReportParserFactory;
using quorvane::formats::ECoverageFormat;

/** The compact report of the files as one parser reads them, one after another. */
std::string serialReport(const std::vector<fs::path>& files, ECoverageFormat format) {
    quorvane::model::CoverageInfoRetriever retriever;
    auto parser = CoverageReportParserFactory::createParser(format);
    for (const fs::path& file : files) {
        parser->parseCoverageReportFile(file, retriever);
    }
    return quorvane::json::JsonUtils::serializeToJSON(
        CompactCoverageConverter::convertToCompactReport(std::move(retriever), true));
}

std::string parallelReport(const std::vector<fs::path>& files, ECoverageFormat format) {
    auto retriever = CompactCommand::parseCoverageReports(files, format);
    return quorvane::json::JsonUtils::serializeToJSON(
        CompactCoverageConverter::convertToCompactReport(std::move(*retriever), true));
}

}  // namespace

TEST_F(CompactCommandTest, ReportsReadOnSeveralThreadsMergeAsReadInOrder) {
    // Later compact entries replace the probes of earlier ones; CTC probes add up.
    std::vector<fs::path> compactReports;
    for (int report = 0; report < 40; ++report) {
        const std::string line = std::to_string(report + 1);
        compactReports.push_back(write(
            "compact/r" + std::to_string(report) + ".json",
            R"({"version":1,"coverage":[{"filePath":"shared.c","fullyCoveredLines":")" + line +
                R"(","uncoveredLines":")" + std::to_string(100 - report) +
                R"(","coverageProbes":[{"type":"statement","line":)" + line + R"(,"executionCount":)" +
                std::to_string(report) + R"(}]},{"filePath":"own)" + std::to_string(report % 7) +
                R"(.c","fullyCoveredLines":"","partiallyCoveredLines":")" + line + R"("}]})"));
    }
    const std::string ctc = quorvane::formats::testing::readFixture("CTC/calculator.xml");
    std::vector<fs::path> ctcReports;
    for (int report = 0; report < 12; ++report) {
        ctcReports.push_back(write("ctc/r" + std::to_string(report) + ".xml", ctc));
    }
    const auto compactFormat = ECoverageFormat::QUORVANE_COMPACT_COVERAGE;
    EXPECT_EQ(parallelReport(compactReports, compactFormat), serialReport(compactReports, compactFormat));
    EXPECT_NE(serialReport(compactReports, compactFormat).find(R"("executionCount":39)"), std::string::npos);
    EXPECT_EQ(parallelReport(ctcReports, ECoverageFormat::CTC), serialReport(ctcReports, ECoverageFormat::CTC));
}

TEST_F(CompactCommandTest, TheFirstFailingReportOfTheListFailsTheRun) {
    std::vector<fs::path> reports;
    for (int report = 0; report < 30; ++report) {
        std::string name = "in/r" + std::to_string(report) + ".info";
        bool broken = report == 11 || report == 23;
        reports.push_back(write(name, broken ? "SF:a.c\nDA:x" + std::to_string(report) + ",1\nend_of_record\n"
                                             : "SF:a.c\nDA:" + std::to_string(report + 1) + ",1\nend_of_record\n"));
    }
    for (int round = 0; round < 5; ++round) {
        try {
            CompactCommand::parseCoverageReports(reports, ECoverageFormat::LCOV);
            ADD_FAILURE() << "no exception";
        } catch (const quorvane::foundation::errors::Exception& failure) {
            // The first broken report of the list is named, and its own error follows as the cause.
            EXPECT_NE(failure.toString().find("r11.info"), std::string::npos) << failure.toString();
            ASSERT_NE(failure.getCause(), nullptr) << failure.toString();
            EXPECT_NE(failure.getCause()->toString().find("x11"), std::string::npos) << failure.stackTrace();
        }
    }
}
