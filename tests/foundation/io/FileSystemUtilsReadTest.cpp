#include "foundation/io/FileSystemUtils.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/io/ByteArrayInputStream.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using namespace std::string_view_literals;
using quorvane::foundation::errors::EOFException;
using quorvane::foundation::errors::FileNotFoundException;
using quorvane::foundation::errors::IOException;
using quorvane::foundation::io::FileSystemUtils;
using quorvane::foundation::io::ByteArrayInputStream;
using quorvane::foundation::io::ETextEncoding;
using quorvane::foundation::io::InputStream;
using quorvane::tests::support::TemporaryDirectory;

/** A stream without mark support that fails when read. */
class BrokenStream : public InputStream {
public:
    std::size_t read(std::span<char>) override { throw IOException("broken"); }
};

/** A stream without mark support over fixed bytes. */
class PlainStream : public InputStream {
public:
    explicit PlainStream(std::string_view bytes) : inner_(bytes) {}
    std::size_t read(std::span<char> buffer) override { return inner_.read(buffer); }

private:
    ByteArrayInputStream inner_;
};

TEST(FileSystemUtilsReadTest, ReadsFilesByTheirMark) {
    TemporaryDirectory dir;
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {""sv, ""sv},
        {"\xEF\xBB\xBF"sv, ""sv},
        {"\xFE\xFF"sv, ""sv},
        {"\xFF\xFE\x00\x00\x41\x00\x00\x00"sv, "A"sv},
        {"\xFF\xFE\x41\x00"sv, "A"sv},
        {"\x41\x00"sv, "A\0"sv},
        {"ok\xC0\xAF"sv, "ok\uFFFD\uFFFD"sv},
    };
    for (const auto& c : cases) {
        auto file = dir.writeFile("report.txt", c.bytes);
        EXPECT_EQ(FileSystemUtils::readFileBinary(file), c.bytes);
        EXPECT_EQ(FileSystemUtils::readFile(file), c.text);
        EXPECT_EQ(FileSystemUtils::readFileUTF8(file), c.text);
    }
    auto utf16 = dir.writeFile("utf16.txt", "\x00\x41"sv);
    EXPECT_EQ(FileSystemUtils::readFile(utf16, ETextEncoding::UTF_16BE), "A");
}

TEST(FileSystemUtilsReadTest, RefusesWhatIsNoReadableFile) {
    TemporaryDirectory dir;
    EXPECT_THROW(FileSystemUtils::readFileBinary(dir.path() / "missing"), FileNotFoundException);
    EXPECT_THROW(FileSystemUtils::readFileBinary(dir.path()), FileNotFoundException);
    EXPECT_THROW(FileSystemUtils::readFileBinary("/dev/zero"), FileNotFoundException);
    if (::geteuid() != 0) {
        auto locked = dir.writeFile("locked.txt", "x");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_THROW(FileSystemUtils::readFile(locked), FileNotFoundException);
    }
}

TEST(FileSystemUtilsReadTest, NamedPipeWithoutWriterReadsEmptyAtOnce) {
    TemporaryDirectory dir;
    auto fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(FileSystemUtils::readFile(fifo), "");
}

TEST(FileSystemUtilsReadTest, StreamsAreProbedForAMarkOfFourBytes) {
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {""sv, ""sv},
        {"\xEF\xBB\xBF"sv, "\uFEFF"sv},  // fewer than four bytes are never tested
        {"\xFF\xFE"sv, "\uFFFD\uFFFD"sv},
        {"\xEF\xBB\xBF" "a"sv, "a"sv},
        {"\xFF\xFE\x41\x00"sv, "A"sv},
        {"\xFE\xFF\x00\x41\x00\x42"sv, "AB"sv},
        {"\x00\x00\xFE\xFF\x00\x00\x00\x41"sv, "A"sv},
        {"abcd\xFF"sv, "abcd\uFFFD"sv},
    };
    for (const auto& c : cases) {
        ByteArrayInputStream marking(c.bytes);
        EXPECT_EQ(FileSystemUtils::readStreamUTF8(marking), c.text) << testing::PrintToString(c.bytes);
        PlainStream plain(c.bytes);
        EXPECT_EQ(FileSystemUtils::readStream(plain, ETextEncoding::UTF_8), c.text) << testing::PrintToString(c.bytes);
    }
    BrokenStream broken;
    EXPECT_THROW(FileSystemUtils::readStreamUTF8(broken), IOException);  // probing fails quietly, reading does not
}

TEST(FileSystemUtilsReadTest, SafeReadFillsTheBufferOrFails) {
    ByteArrayInputStream in("abc"sv);
    char buffer[2];
    FileSystemUtils::safeRead(in, buffer);
    EXPECT_EQ(std::string_view(buffer, 2), "ab");
    FileSystemUtils::safeRead(in, std::span<char>());
    char rest[2] = {'-', '-'};
    try {
        FileSystemUtils::safeRead(in, rest);
        ADD_FAILURE();
    } catch (const EOFException& error) {
        EXPECT_EQ(error.getMessage(), "Reached end of file before completing read.");
    }
    EXPECT_EQ(rest[0], 'c');
}

}  // namespace

namespace {

// Needs more than 2 GiB of memory; run with --gtest_also_run_disabled_tests.
TEST(FileSystemUtilsReadTest, DISABLED_ReadsFilesOfTwoGibibytesAndMoreWhole) {
    TemporaryDirectory dir;
    auto file = dir.path() / "large.bin";
    constexpr std::uintmax_t SIZE = (std::uintmax_t{1} << 31) + 2;
    {
        std::ofstream out(file, std::ios::binary);
        out << 'A';
    }
    std::filesystem::resize_file(file, SIZE - 1);  // sparse: no disk space needed
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << 'Z';
    }
    std::string bytes = FileSystemUtils::readFileBinary(file);
    ASSERT_EQ(bytes.size(), SIZE);
    EXPECT_EQ(bytes.front(), 'A');
    EXPECT_EQ(bytes.back(), 'Z');
}

}  // namespace
