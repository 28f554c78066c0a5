#include "foundation/io/AtomicFileWriter.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "support/DirectoryListing.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using quorvane::foundation::errors::IOException;
using quorvane::foundation::io::AtomicFileWriter;
using ETemporaryFile = AtomicFileWriter::ETemporaryFile;
using quorvane::tests::support::namesIn;
using quorvane::tests::support::TemporaryDirectory;

std::string contentOf(const fs::path& file) {
    return quorvane::foundation::io::FileSystemUtils::readFileBinary(file);
}

class AtomicFileWriterTest : public ::testing::TestWithParam<ETemporaryFile> {
protected:
    TemporaryDirectory temporary_;
    const fs::path& directory_ = temporary_.path();
};

TEST_P(AtomicFileWriterTest, CommitPutsExactBytesInPlaceAndNothingElse) {
    fs::path target = directory_ / "out.json";
    std::string big(3 * AtomicFileWriter::BUFFER_SIZE + 17, 'x');
    {
        AtomicFileWriter writer(target, GetParam());
        writer.write("{");
        for (int i = 0; i < 70000; ++i) {
            writer.put(static_cast<char>('a' + i % 26));
        }
        writer.write(big);
        writer.write("}");
        EXPECT_FALSE(fs::exists(target)) << "visible before commit";
        writer.commit();
    }
    std::string expected = "{";
    for (int i = 0; i < 70000; ++i) {
        expected += static_cast<char>('a' + i % 26);
    }
    expected += big + "}";
    EXPECT_EQ(contentOf(target), expected);
    EXPECT_EQ(namesIn(directory_), std::vector<std::string>{"out.json"});
}

TEST_P(AtomicFileWriterTest, UncommittedWriterLeavesNoFile) {
    {
        AtomicFileWriter writer(directory_ / "out.json", GetParam());
        writer.write(std::string(2 * AtomicFileWriter::BUFFER_SIZE, 'y'));
    }
    EXPECT_TRUE(namesIn(directory_).empty());
}

// Whatever appeared under the target's name while writing, a file or a dangling link,
// stays as it is and the commit fails.
TEST_P(AtomicFileWriterTest, NeverReplacesWhatAppearedMeanwhile) {
    for (bool asLink : {false, true}) {
        fs::path target = directory_ / (asLink ? "link.json" : "file.json");
        AtomicFileWriter writer(target, GetParam());
        writer.write("mine");
        if (asLink) {
            fs::create_symlink(directory_ / "nowhere", target);
        } else {
            std::ofstream(target) << "theirs";
        }
        EXPECT_THROW(writer.commit(), IOException);
        if (asLink) {
            EXPECT_TRUE(fs::is_symlink(target));
            EXPECT_FALSE(fs::exists(directory_ / "nowhere"));
        } else {
            EXPECT_EQ(contentOf(target), "theirs");
        }
    }
    EXPECT_EQ(namesIn(directory_), (std::vector<std::string>{"file.json", "link.json"}));
}

TEST_P(AtomicFileWriterTest, TargetThatCannotBeAFileIsAnIOException) {
    EXPECT_THROW(AtomicFileWriter(directory_ / "absent" / "out.json", GetParam()), IOException);
    EXPECT_THROW(AtomicFileWriter(directory_ / "sub/", GetParam()), IOException);
    EXPECT_THROW(AtomicFileWriter(directory_ / "..", GetParam()), IOException);
    EXPECT_TRUE(namesIn(directory_).empty());
}

// A file size limit cuts the write short exactly as a full disk does.
TEST_P(AtomicFileWriterTest, ShortWriteIsAnIOExceptionAndLeavesNoFile) {
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    limited.rlim_cur = 100000;
    fs::path target = directory_ / "out.json";
    bool thrown = false;
    {
        AtomicFileWriter writer(target, GetParam());
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        try {
            for (int i = 0; i < 10; ++i) {
                writer.write(std::string(AtomicFileWriter::BUFFER_SIZE / 3, 'z'));
            }
            writer.commit();
        } catch (const IOException& error) {
            thrown = true;
            EXPECT_NE(error.getMessage()->find("out.json"), std::string::npos) << *error.getMessage();
        }
        ::setrlimit(RLIMIT_FSIZE, &original);
        EXPECT_ANY_THROW(writer.commit());
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(namesIn(directory_).empty());
}

// A real full file system, where the test may mount one.
TEST_P(AtomicFileWriterTest, FullDiskIsAnIOExceptionAndLeavesNoFile) {
    fs::path mountPoint = directory_ / "tiny";
    fs::create_directories(mountPoint);
    if (::geteuid() != 0 || ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    struct Unmount {
        const fs::path& at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{mountPoint};
    {
        AtomicFileWriter writer(mountPoint / "out.json", GetParam());
        EXPECT_THROW(
            {
                writer.write(std::string(1 << 20, 'f'));
                writer.commit();
            },
            IOException);
    }
    EXPECT_TRUE(namesIn(mountPoint).empty());
}

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, AtomicFileWriterTest,
                         ::testing::Values(ETemporaryFile::UNNAMED_WHERE_POSSIBLE, ETemporaryFile::NAMED),
                         [](const auto& info) {
                             return info.param == ETemporaryFile::NAMED ? std::string("Named")
                                                                        : std::string("Unnamed");
                         });

}  // namespace
