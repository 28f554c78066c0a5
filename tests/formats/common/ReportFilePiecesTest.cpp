#include "formats/common/ReportFilePieces.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::formats::common::ReportFilePieces;

class ReportFilePiecesTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& bytes) { return folder_.writeFile("report.txt", bytes); }

    static std::vector<std::string> piecesOf(const std::filesystem::path& file) {
        std::vector<std::string> pieces;
        ReportFilePieces(file).forEachPiece([&](std::string_view piece) { pieces.emplace_back(piece); });
        return pieces;
    }

    quorvane::tests::support::TemporaryDirectory folder_;
};

TEST_F(ReportFilePiecesTest, PiecesEndAtLineFeedsAndMakeUpTheText) {
    std::string text;
    for (int line = 0; text.size() < 3 * ReportFilePieces::PIECE_SIZE; ++line) {
        text += "DA:" + std::to_string(line) + ",1" + (line % 3 == 0 ? "\r\n" : "\n");
        if (line == 1000) {
            text += std::string(ReportFilePieces::PIECE_SIZE + 5, 'x') + "\n";  // longer than a piece
        }
    }
    text += "DA:1,1";  // no final line feed
    std::vector<std::string> pieces = piecesOf(write(text));
    ASSERT_GE(pieces.size(), 3U);
    std::string joined;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (index + 1 < pieces.size()) {
            EXPECT_TRUE(pieces[index].ends_with('\n'));
        }
        joined += pieces[index];
    }
    EXPECT_EQ(joined, text);
    EXPECT_FALSE(ReportFilePieces::isWorthReadingInPieces(folder_.path()));
}

TEST_F(ReportFilePiecesTest, DecodesAsAWholeRead) {
    // UTF-16LE with its mark, then UTF-8 with a malformed byte.
    EXPECT_EQ(piecesOf(write(std::string("\xff\xfe" "S\0F\0:\0\xe9\0\n\0", 12))), std::vector<std::string>{"SF:\xc3\xa9\n"});
    EXPECT_EQ(piecesOf(write("SF:\xff\n")), std::vector<std::string>{"SF:\xef\xbf\xbd\n"});
    EXPECT_EQ(piecesOf(write("")), std::vector<std::string>{""});
    // Too short for the stream's four-byte probe, yet with a mark: decoded as the whole read does.
    EXPECT_EQ(piecesOf(write("\xff\xfe" "L")), std::vector<std::string>{"\xef\xbf\xbd"});
    EXPECT_EQ(piecesOf(write("\xfe\xff")), std::vector<std::string>{""});
}

TEST_F(ReportFilePiecesTest, SmallPiecesEndAtTheFirstLineFeedFromTheirSize) {
    const std::filesystem::path file = write("a\nbb\nccc\r\ndddddddddd\nee");
    std::vector<std::string> lines;
    ReportFilePieces(file, 4).forEachPiece([&](std::string_view piece) { lines.emplace_back(piece); });
    EXPECT_EQ(lines, (std::vector<std::string>{"a\nbb\n", "ccc\r\n", "dddddddddd\n", "ee"}));
    std::vector<std::string> fixed;
    ReportFilePieces(file, 10).forEachFixedSizePiece([&](std::string_view piece) { fixed.emplace_back(piece); });
    EXPECT_EQ(fixed, (std::vector<std::string>{"a\nbb\nccc\r\n", "dddddddddd", "\nee"}));
}

}  // namespace
