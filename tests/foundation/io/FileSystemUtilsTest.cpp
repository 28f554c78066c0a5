#include "foundation/io/FileSystemUtils.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "foundation/system/DateTimeUtils.hpp"
#include "foundation/system/SystemProperties.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::foundation::system::DateTimeUtils;
using quorvane::foundation::errors::IndexOutOfBoundsException;
using quorvane::foundation::errors::IOException;
using quorvane::foundation::io::FileSystemUtils;
using quorvane::foundation::system::SystemProperties;
using quorvane::tests::support::TemporaryDirectory;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::UnorderedElementsAre;

const FileSystemUtils::FileFilter ACCEPT_ALL = [](const fs::path&) { return true; };

std::vector<std::string> relativeTo(const fs::path& base, const std::vector<fs::path>& paths) {
    std::vector<std::string> result;
    for (const auto& path : paths) {
        result.push_back(path.lexically_relative(base).generic_string());
    }
    return result;
}

std::vector<std::string> listingOrder(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(FileSystemUtilsTest, ListsNothingForWhatIsNoDirectory) {
    TemporaryDirectory dir;
    auto file = dir.writeFile("file.txt", "x");
    EXPECT_TRUE(FileSystemUtils::listFilesRecursively(dir.path() / "missing", ACCEPT_ALL).empty());
    EXPECT_TRUE(FileSystemUtils::listFilesRecursively(file, ACCEPT_ALL).empty());
    fs::create_directory(dir.path() / "empty");
    EXPECT_TRUE(FileSystemUtils::listFilesRecursively(dir.path() / "empty", ACCEPT_ALL).empty());
}

TEST(FileSystemUtilsTest, ListsDepthFirstWithDirectoriesAfterTheirContents) {
    TemporaryDirectory dir;
    dir.writeFile("a/x.txt", "");
    dir.writeFile("a/y.txt", "");
    dir.writeFile("b.txt", "");
    std::vector<std::string> expected;
    for (const auto& name : listingOrder(dir.path())) {
        if (name == "a") {
            for (const auto& inner : listingOrder(dir.path() / "a")) {
                expected.push_back("a/" + inner);
            }
        }
        expected.push_back(name);
    }
    auto all = FileSystemUtils::listFilesRecursively(dir.path(), ACCEPT_ALL);
    EXPECT_THAT(relativeTo(dir.path(), all), ElementsAreArray(expected));
    EXPECT_EQ(all.back(), dir.path() / expected.back());  // the directory's path joined with the names

    auto regular = FileSystemUtils::listFilesRecursively(
        dir.path(), [](const fs::path& path) { return fs::is_regular_file(path); });
    EXPECT_THAT(relativeTo(dir.path(), regular), UnorderedElementsAre("a/x.txt", "a/y.txt", "b.txt"));
}

TEST(FileSystemUtilsTest, FilterDecidesWhatIsListedNotWhereTheWalkGoes) {
    TemporaryDirectory dir;
    dir.writeFile("__MACOSX/inner.txt", "");
    dir.writeFile("keep.txt", "");
    dir.writeFile("keep.txt~", "");
    auto found = FileSystemUtils::listFilesRecursively(dir.path(), [](const fs::path& path) {
        return !FileSystemUtils::isSystemFileName(path.filename().string());
    });
    EXPECT_THAT(relativeTo(dir.path(), found), UnorderedElementsAre("__MACOSX/inner.txt", "keep.txt"));
}

TEST(FileSystemUtilsTest, FollowsLinksButNotBackIntoTheWalk) {
    TemporaryDirectory dir;
    dir.writeFile("a/x.txt", "");
    dir.writeFile("b/y.txt", "");
    fs::create_directory_symlink("..", dir.path() / "a" / "up");
    fs::create_directory_symlink(".", dir.path() / "a" / "self");
    fs::create_directory_symlink("../b", dir.path() / "a" / "tob");
    auto found = FileSystemUtils::listFilesRecursively(dir.path(), ACCEPT_ALL);
    // the links back to a directory being listed are offered but not entered
    EXPECT_THAT(relativeTo(dir.path(), found),
                UnorderedElementsAre("a/x.txt", "a/up", "a/self", "a/tob/y.txt", "a/tob", "a", "b/y.txt", "b"));
}

// Each level holds two links to the next: followed every time, the walk would list the
// bottom 2^15 times (and a longer chain would never end).
TEST(FileSystemUtilsTest, ManyLinksIntoOneDirectoryAreFollowedOnce) {
    TemporaryDirectory dir;
    constexpr int LEVELS = 16;
    for (int level = 0; level < LEVELS; ++level) {
        fs::create_directories(dir.path() / "chain" / std::to_string(level));
    }
    dir.writeFile("chain/" + std::to_string(LEVELS - 1) + "/bottom.txt", "");
    for (int level = 0; level + 1 < LEVELS; ++level) {
        const fs::path next = fs::path("..") / std::to_string(level + 1);
        fs::create_directory_symlink(next, dir.path() / "chain" / std::to_string(level) / "a");
        fs::create_directory_symlink(next, dir.path() / "chain" / std::to_string(level) / "b");
    }
    auto found = FileSystemUtils::listFilesRecursively(
        dir.path() / "chain" / "0", [](const fs::path& path) { return path.filename() == "bottom.txt"; });
    ASSERT_EQ(found.size(), 1U);
    EXPECT_TRUE(fs::is_regular_file(found[0]));
}

TEST(FileSystemUtilsTest, RecognisesSystemFileNames) {
    struct Case {
        std::string_view name;
        bool system;
    };
    const Case cases[] = {
        {"__MACOSX", true},   {"__MACOSX_more", true}, {".DS_Store", true}, {"x.DS_Store", true},
        {"notes.txt~", true}, {"~", true},             {".ds_store", false}, {"__macosx", false},
        {"a~b", false},       {"", false},             {"report.xml", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileSystemUtils::isSystemFileName(c.name), c.system) << c.name;
    }
}

TEST(FileSystemUtilsTest, EnsuresUsableDirectories) {
    TemporaryDirectory dir;
    auto chain = dir.path() / "a" / "b" / "c";
    FileSystemUtils::ensureDirectoryExists(chain);
    EXPECT_TRUE(fs::is_directory(chain));
    FileSystemUtils::ensureDirectoryExists(chain);  // existing: returns at once

    auto file = dir.writeFile("plain.txt", "x");
    FileSystemUtils::ensureDirectoryExists(file);  // exists and writable: enough

    FileSystemUtils::ensureParentDirectoryExists(dir.path() / "out" / "deep" / "report.json");
    EXPECT_TRUE(fs::is_directory(dir.path() / "out" / "deep"));

    auto previous = fs::current_path();
    fs::current_path(dir.path());
    FileSystemUtils::ensureParentDirectoryExists("out.json");
    fs::current_path(previous);

    EXPECT_THROW(FileSystemUtils::ensureDirectoryExists(file / "below"), IOException);  // a file stands in the way
}

/**
 * A directory the process may not write to, for as long as the object lives. Root may
 * write to any directory whatever its permissions, so for root the directory is marked
 * immutable instead, where the file system allows it.
 */
class UnwritableDirectory {
public:
    explicit UnwritableDirectory(const fs::path& path) : path_(path) {
        fs::create_directory(path_);
        if (::geteuid() != 0) {
            fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec);
            usable_ = true;
            return;
        }
        usable_ = setImmutable(true);
    }
    ~UnwritableDirectory() {
        if (::geteuid() == 0 && usable_) {
            setImmutable(false);  // else the temporary directory could not be removed
        }
    }
    UnwritableDirectory(const UnwritableDirectory&) = delete;
    UnwritableDirectory& operator=(const UnwritableDirectory&) = delete;

    /** Whether the process really may not write to the directory. */
    bool usable() const { return usable_ && ::access(path_.c_str(), W_OK) != 0; }
    const fs::path& path() const { return path_; }

private:
    bool setImmutable(bool immutable) const {
        int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    fs::path path_;
    bool usable_ = false;
};

/** How long ensureDirectoryExists takes to give up on a read-only directory, checking its message; none when no such directory can be made here. */
std::optional<std::chrono::steady_clock::duration> waitForReadOnlyDirectory() {
    TemporaryDirectory dir;
    UnwritableDirectory locked(dir.path() / "locked");
    if (!locked.usable()) {
        return std::nullopt;
    }
    auto started = std::chrono::steady_clock::now();
    try {
        FileSystemUtils::ensureDirectoryExists(locked.path());
        ADD_FAILURE();
    } catch (const IOException& error) {
        EXPECT_EQ(error.getMessage(), "Directory '" + locked.path().string() + "' exists, but is not writable.");
    }
    return std::chrono::steady_clock::now() - started;
}

TEST(FileSystemUtilsTest, ReadOnlyDirectoryFailsAfterABoundedWait) {
    auto waited = waitForReadOnlyDirectory();
    if (!waited) {
        GTEST_SKIP() << "no directory can be made unwritable here";
    }
    EXPECT_GE(*waited, std::chrono::milliseconds(100));
    EXPECT_LT(*waited, std::chrono::seconds(2));
}

TEST(FileSystemUtilsTest, WaitEndsWhileTheProcessClockStandsStill) {
    const std::string property(DateTimeUtils::FIXED_CLOCK_PROPERTY);
    SystemProperties::set(property, "20240131235959");
    bool fixed = DateTimeUtils::getClock().isFixed();
    SystemProperties::clear(property);
    if (!fixed) {
        GTEST_SKIP() << "the process clock was chosen before this test";
    }
    auto waited = waitForReadOnlyDirectory();
    if (!waited) {
        GTEST_SKIP() << "no directory can be made unwritable here";
    }
    EXPECT_LT(*waited, std::chrono::seconds(2));
}

TEST(FileSystemUtilsTest, SplitsPathSegments) {
    struct Case {
        std::string_view path;
        std::vector<std::string> segments;
    };
    const Case cases[] = {
        {"/version.txt", {"", "version.txt"}},
        {"a//b/", {"a", "", "b"}},
        {"a/b/", {"a", "b"}},
        {"plain", {"plain"}},
        {"", {""}},
        {"//", {}},
        {"dotCover/dotCover-report-v10_0_2.dtd", {"dotCover", "dotCover-report-v10_0_2.dtd"}},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(FileSystemUtils::getPathSegments(c.path), ElementsAreArray(c.segments)) << c.path;
    }
    EXPECT_EQ(FileSystemUtils::getLastPathSegment("/version.txt"), "version.txt");
    EXPECT_EQ(FileSystemUtils::getLastPathSegment("a/b/"), "b");
    EXPECT_EQ(FileSystemUtils::getLastPathSegment(""), "");
    EXPECT_THROW(FileSystemUtils::getLastPathSegment("/"), IndexOutOfBoundsException);
    EXPECT_EQ(FileSystemUtils::normalizeSeparators("a/b"), "a/b");
}

}  // namespace
