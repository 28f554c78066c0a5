#include "cli/coverage/FileTraversalUtils.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "cli/shell/ExitHelper.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

using quorvane::cli::shell::ExitHelper;
using quorvane::cli::coverage::FileTraversalUtils;
using quorvane::cli::coverage::TestInput;
using quorvane::tests::support::TemporaryDirectory;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

/** What discovery answered, with what it printed on both streams. */
struct Discovery {
    std::vector<TestInput> tests;
    std::string out;
    std::string err;
    std::optional<int> exitStatus;
};

Discovery discover(const std::vector<std::string>& inputs) {
    Discovery discovery;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        discovery.tests = FileTraversalUtils::retrieveTestInputsByInputPaths(inputs);
    } catch (const ExitHelper::ExitRequest& exit) {
        discovery.exitStatus = exit.getStatus();
    }
    discovery.out = testing::internal::GetCapturedStdout();
    discovery.err = testing::internal::GetCapturedStderr();
    return discovery;
}

const TestInput& testOf(const Discovery& discovery, const fs::path& metadataFile) {
    auto found = std::find_if(discovery.tests.begin(), discovery.tests.end(),
                              [&](const TestInput& test) { return test.getMetadataFile() == metadataFile; });
    if (found == discovery.tests.end()) {
        throw std::runtime_error("no test for " + metadataFile.string());
    }
    return *found;
}

std::vector<std::string> folderNames(const TestInput& test) {
    std::vector<std::string> names;
    for (const auto& folder : test.getCoverageFormatToFiles()) {
        names.push_back(folder.first);
    }
    return names;
}

TEST(FileTraversalUtilsTest, FindsTestsWithTheirFormatFoldersAndReportFiles) {
    TemporaryDirectory dir;
    const fs::path in = dir.path();
    dir.writeFile("metadata.json", "{}");
    dir.writeFile("SIMPLE/a.simple", "");
    dir.writeFile("SIMPLE/deep/er/b.simple", "");
    dir.writeFile("SIMPLE/__MACOSX_c", "");
    dir.writeFile(".hidden/x", "");
    dir.writeFile("lcov/only-system/.DS_Store", "");
    dir.writeFile("lcov/only-system/backup~", "");
    dir.writeFile("nested/metadata.json", "{}");
    dir.writeFile("nested/LCOV/n.info", "");
    dir.writeFile("other/Metadata.json", "{}");

    Discovery discovery = discover({in.string()});

    ASSERT_FALSE(discovery.exitStatus);
    ASSERT_EQ(discovery.tests.size(), 2U);
    const TestInput& top = testOf(discovery, in / "metadata.json");
    EXPECT_THAT(folderNames(top), UnorderedElementsAre("SIMPLE", ".hidden", "nested", "other"));
    EXPECT_THAT(*top.findFiles("SIMPLE"), UnorderedElementsAre(in / "SIMPLE/a.simple", in / "SIMPLE/deep/er/b.simple"));
    EXPECT_THAT(*top.findFiles("nested"), UnorderedElementsAre(in / "nested/metadata.json", in / "nested/LCOV/n.info"));
    EXPECT_EQ(top.findFiles("lcov"), nullptr);
    const TestInput& nested = testOf(discovery, in / "nested/metadata.json");
    EXPECT_THAT(nested.getCoverageFormatToFiles(), ElementsAre(Pair("LCOV", ElementsAre(in / "nested/LCOV/n.info"))));
    EXPECT_EQ(discovery.out, "No coverage reports found for provided coverage directory " + (in / "lcov").string() + ".\n");
    EXPECT_EQ(discovery.err, "");
}

TEST(FileTraversalUtilsTest, ReportFilesOfANestedFolderStandAtItsPlaceInTheListing) {
    TemporaryDirectory dir;
    dir.writeFile("t/metadata.json", "{}");
    for (const char* name : {"1", "2/a", "2/b", "3", "4/c"}) {
        dir.writeFile(fs::path("t/SIMPLE") / name, "");
    }
    Discovery discovery = discover({dir.path().string()});
    ASSERT_EQ(discovery.tests.size(), 1U);
    std::vector<fs::path> files = *discovery.tests[0].findFiles("SIMPLE");
    // Depth first: whatever the listing order, the files below one folder are adjacent.
    std::vector<std::string> parents;
    for (const fs::path& file : files) {
        std::string parent = file.parent_path().filename().string();
        if (parents.empty() || parents.back() != parent) {
            parents.push_back(parent);
        }
    }
    EXPECT_EQ(files.size(), 5U);
    EXPECT_EQ(std::count(parents.begin(), parents.end(), "2"), 1);
}

TEST(FileTraversalUtilsTest, ListsATestOnceForEveryInputThatReachesIt) {
    TemporaryDirectory dir;
    dir.writeFile("a/t/metadata.json", "{}");
    dir.writeFile("a/t/SIMPLE/r", "");
    const std::string outer = (dir.path() / "a").string();
    const std::string inner = (dir.path() / "a/t").string();
    Discovery discovery = discover({outer, inner});
    ASSERT_EQ(discovery.tests.size(), 2U);
    EXPECT_EQ(discovery.tests[0].getMetadataFile(), fs::path(outer) / "t/metadata.json");
    EXPECT_EQ(discovery.tests[1].getMetadataFile(), fs::path(inner) / "metadata.json");
    EXPECT_EQ(discovery.tests[0].getCoverageFormatToFiles().size(), 1U);
}

TEST(FileTraversalUtilsTest, InputWithoutTestsOnlyGetsAMessage) {
    TemporaryDirectory dir;
    dir.writeFile("empty/Metadata.json", "{}");
    dir.writeFile("full/metadata.json", "{}");
    Discovery discovery = discover({(dir.path() / "empty").string(), (dir.path() / "full").string()});
    EXPECT_FALSE(discovery.exitStatus);
    EXPECT_EQ(discovery.err, "No metadata.json found in input path or any descendant.\n");
    ASSERT_EQ(discovery.tests.size(), 1U);
    EXPECT_TRUE(discovery.tests[0].getCoverageFormatToFiles().empty());
}

TEST(FileTraversalUtilsTest, InputThatIsNoDirectoryEndsTheRun) {
    TemporaryDirectory dir;
    dir.writeFile("t/metadata.json", "{}");
    const fs::path file = dir.writeFile("file", "");
    for (const std::string& bad : {(dir.path() / "missing").string(), file.string()}) {
        Discovery discovery = discover({dir.path().string(), bad, (dir.path() / "t").string()});
        EXPECT_EQ(discovery.exitStatus, 1);
        EXPECT_EQ(discovery.err, "Input path " + bad + " does not exist or is not a valid directory.\n");
    }
}

TEST(FileTraversalUtilsTest, TestDirectoryThatCannotBeListedIsSkipped) {
    TemporaryDirectory dir;
    const fs::path metadata = dir.path() / "locked/metadata.json";
    std::vector<TestInput> tests;
    testing::internal::CaptureStderr();
    FileTraversalUtils::addTestInputFromMetadata(metadata, tests);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "There are no folders with coverage reports present in the test directory " +
                  (dir.path() / "locked").string() + "\n");
    EXPECT_TRUE(tests.empty());
}

// Reading a pipe, a socket or a device could block or never end: they are no report files.
TEST(FileTraversalUtilsTest, OnlyRegularFilesAreReports) {
    TemporaryDirectory dir;
    dir.writeFile("metadata.json", "{}");
    const fs::path folder = dir.path() / "SIMPLE";
    fs::create_directories(folder / "deep");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder / "pipe", folder / "deep" / "link-to-pipe");
    fs::create_symlink("/dev/zero", folder / "zero");
    fs::create_symlink(folder / "missing", folder / "dangling");
    int socketDescriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketDescriptor, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(socketDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(socketDescriptor);

    Discovery discovery = discover({dir.path().string()});
    ASSERT_EQ(discovery.tests.size(), 1U);
    EXPECT_TRUE(discovery.tests[0].getCoverageFormatToFiles().empty());
    EXPECT_EQ(discovery.out, "No coverage reports found for provided coverage directory " + folder.string() + ".\n");

    dir.writeFile("SIMPLE/deep/report", "");
    discovery = discover({dir.path().string()});
    ASSERT_EQ(discovery.tests.size(), 1U);
    EXPECT_THAT(*discovery.tests[0].findFiles("SIMPLE"), ElementsAre(folder / "deep" / "report"));
}

TEST(FileTraversalUtilsTest, LinkLoopsBelowAFormatFolderEndTheWalk) {
    TemporaryDirectory dir;
    dir.writeFile("t/metadata.json", "{}");
    dir.writeFile("t/SIMPLE/r", "");
    fs::create_directory_symlink("..", dir.path() / "t/SIMPLE/up");
    fs::create_symlink("loop", dir.path() / "t/SIMPLE/loop");
    Discovery discovery = discover({dir.path().string()});
    ASSERT_FALSE(discovery.exitStatus);
    ASSERT_GE(discovery.tests.size(), 1U);
    const TestInput& test = testOf(discovery, dir.path() / "t/metadata.json");
    EXPECT_THAT(*test.findFiles("SIMPLE"), testing::Contains(dir.path() / "t/SIMPLE/r"));
}

}  // namespace
