// Large reports are read from their files in pieces; the result must be that of a whole read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formats/LineParserTestSupport.hpp"
#include "foundation/errors/Throwable.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/reflect/EnumTraits.hpp"
#include "foundation/text/StringUtils.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using namespace quorvane::formats::testing;
using quorvane::formats::ECoverageFormat;
using quorvane::formats::common::ReportFilePieces;

std::string parsedFromFile(ECoverageFormat format, const std::filesystem::path& file) {
    CoverageInfoRetriever retriever;
    quorvane::formats::CoverageReportParserFactory::createParser(format)->parseCoverageReportFile(
        file, retriever);
    return describe(retriever);
}

/** Text of about the piecewise threshold and more, with records that straddle piece ends. */
std::string largeReport(ECoverageFormat format) {
    std::string text = format == ECoverageFormat::GOLANG_COVERAGE ? "mode: count\r\n"
                       : format == ECoverageFormat::IEC_COVERAGE  ? "IEC listing\n"
                       : format == ECoverageFormat::JLINK_CSV     ? "File,Line,Source,Executable Source Lines,Executable "
                                                                    "Source Lines Covered,a,b,c,d\r\n"
                                                                  : "";
    for (int record = 0; text.size() < ReportFilePieces::PIECEWISE_THRESHOLD + ReportFilePieces::PIECE_SIZE;
         ++record) {
        std::string file = "dir/file" + std::to_string(record % 50);
        for (int line = 1; line < 400; line += 3) {
            std::string number = std::to_string(line);
            if (format == ECoverageFormat::JLINK_CSV) {
                // A quoted source cell with a line break, so that pieces may end inside a cell.
                text += file + ".c," + number + ",\"x\ny" + number + "\",1," + std::to_string((line + record) % 3) +
                        ",0,0,0,0" + (line % 2 == 0 ? "\r\n" : "\n");
            } else if (format == ECoverageFormat::GCOV) {
                if (line == 1) {
                    text += "        -:    0:Source:" + file + ".c\n";
                }
                // Branch lines after their line: they must still be counted across pieces.
                text += "       " + std::to_string(line % 4) + ":" + number + ":code\r\n";
                text += line % 2 == 0 ? "call    0 returned 1\nbranch  0 taken 1\nbranch  1 taken 0\n" : "";
            } else if (format == ECoverageFormat::IEC_COVERAGE) {
                text += std::to_string(line) + ". (" + number + "/1) - (" + std::to_string(line + 1) + "/4) " + file +
                        ".st ; " + std::to_string((line + record) % 3) + (line % 2 == 0 ? "\r\n" : "\n");
            } else if (format == ECoverageFormat::XCODE) {
                if (line == 1) {
                    text += file + ".swift:\n";
                }
                text += line % 5 == 0 ? "    " + number + ": 3 [\n(1, 2, 0)\n]\n"
                                      : "    " + number + ": " + std::to_string((line + record) % 3) + "\r\n";
            } else if (format == ECoverageFormat::LCOV) {
                if (line == 1) {
                    text += "SF:" + file + ".c\n";
                }
                // Branch records after their line: they must still be counted across pieces.
                text += "DA:" + number + "," + std::to_string((line + record) % 3) + "\r\n";
                text += "BRDA:" + number + ",0,0,1\nBRDA:" + number + ",0,1," + std::to_string(line % 2) + "\n";
            } else {
                text += file + ".go:" + number + ".1," + std::to_string(line + 1) + ".5 1 " +
                        std::to_string((line + record) % 3) + (line % 2 == 0 ? "\r\n" : "\n");
            }
        }
    }
    return text;
}

TEST(LargeReportFileTest, PiecewiseReadGivesTheWholeReadResult) {
    quorvane::tests::support::TemporaryDirectory folder;
    for (ECoverageFormat format : {ECoverageFormat::LCOV, ECoverageFormat::GOLANG_COVERAGE, ECoverageFormat::GCOV,
                                   ECoverageFormat::IEC_COVERAGE, ECoverageFormat::XCODE, ECoverageFormat::JLINK_CSV}) {
        std::string report = largeReport(format);
        std::filesystem::path file = folder.writeFile("report.txt", report);
        ASSERT_TRUE(ReportFilePieces::isWorthReadingInPieces(file));
        std::string expected = parsed(format, {report});
        if (format == ECoverageFormat::LCOV || format == ECoverageFormat::GCOV) {
            EXPECT_EQ(expected.find("P= "), std::string::npos) << "every file has partially covered lines";
        }
        EXPECT_EQ(parsedFromFile(format, file), expected);
    }
}

/** The registry of a report file read in pieces of the given size, or the error it fails with. */
std::string parsedInPieces(ECoverageFormat format, const std::filesystem::path& file, std::size_t pieceSize) {
    CoverageInfoRetriever retriever;
    try {
        quorvane::formats::CoverageReportParserFactory::createParser(format)->parseCoverageReportPieces(
            ReportFilePieces(file, pieceSize), retriever);
    } catch (const quorvane::foundation::errors::Throwable& failure) {
        return failure.toString();
    }
    return describe(retriever);
}

std::string parsedWhole(ECoverageFormat format, const std::filesystem::path& file) {
    CoverageInfoRetriever retriever;
    try {
        // Decoded as a whole read decodes it: byte-order mark, U+FFFD for malformed bytes.
        std::string text = quorvane::foundation::text::StringUtils::bytesToString(
            quorvane::foundation::io::FileSystemUtils::readFileBinary(file));
        quorvane::formats::CoverageReportParserFactory::createParser(format)->parseCoverageReport(text, retriever);
    } catch (const quorvane::foundation::errors::Throwable& failure) {
        return failure.toString();
    }
    return describe(retriever);
}

// Pieces of a few bytes end inside every name, number, tag and line end of a real report: the
// result, or the failure, must still be that of the whole read.
TEST(LargeReportFileTest, EveryFixtureReadInSmallPiecesGivesTheWholeReadResult) {
    std::vector<std::pair<ECoverageFormat, std::filesystem::path>> reports;
    for (ECoverageFormat format : quorvane::foundation::reflect::enumValues<ECoverageFormat>()) {
        std::string name(quorvane::foundation::reflect::enumName(format));
        for (const auto& folder : {sourceDirectory() / "tests" / "fixtures" / name, thirdPartyCorpus(name)}) {
            std::error_code ignored;
            if (!std::filesystem::is_directory(folder, ignored)) {
                continue;
            }
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.is_regular_file() && entry.path().extension() != ".md" && entry.path().extension() != ".sh") {
                    reports.emplace_back(format, entry.path());
                }
            }
        }
    }
    ASSERT_GE(reports.size(), 20U);
    for (const auto& [format, file] : reports) {
        std::string whole = parsedWhole(format, file);
        for (std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{4096}}) {
            EXPECT_EQ(parsedInPieces(format, file, pieceSize), whole) << file << " in pieces of " << pieceSize;
        }
    }
}

}  // namespace
