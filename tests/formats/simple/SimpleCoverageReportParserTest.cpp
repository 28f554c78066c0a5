#include "formats/simple/SimpleCoverageReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/CoverageReportParserFactory.hpp"
#include "formats/ReportParserException.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/text/StringUtils.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::foundation::errors::NumberFormatException;
using quorvane::formats::CoverageReportParserFactory;
using quorvane::formats::ECoverageFormat;
using quorvane::formats::simple::SimpleCoverageReportParser;
using quorvane::formats::common::ReportFilePieces;
using quorvane::tests::support::TemporaryDirectory;

// "path:fully covered lines", one per known path in the order they became known.
std::string describe(const CoverageInfoRetriever& retriever) {
    std::string text;
    for (const auto& [path, info] : retriever.getAllLineCoverage()) {
        EXPECT_TRUE(info.getPartiallyCoveredLines().isEmpty());
        EXPECT_TRUE(info.getUncoveredLines().isEmpty());
        text += text.empty() ? "" : ";";
        text.append(path).append(":").append(info.getFullyCoveredLines().toString());
    }
    return text;
}

std::string parsed(std::string_view report) {
    CoverageInfoRetriever retriever(true);
    SimpleCoverageReportParser().parseCoverageReport(report, retriever);
    return describe(retriever);
}

TEST(SimpleCoverageReportParserTest, ReadsPathsLinesAndRanges) {
    struct Case {
        std::string_view report;
        const char* coverage;
    };
    const Case cases[] = {
        {"File.java\n3\n5-7\n10-9\n", "File.java:3,5,6,7"},
        {"1\n2-3\nA\n4", "A:4"},  // numbers before the first path have no file
        {"", ""},
        {"# a comment\n#isMethodAccurate=true\n# isMethodAccurate \t= \vtrue\n# isMethodAccurate=false\n", ""},
        {"A\n", "A:"},  // a path without lines is still known
        {"  \tsrc/a b.c\t \n 7 \n", "src/a b.c:7"},
        {"A\n5 - 7\n-3\n12abc\n8", "A:;5 - 7:;-3:;12abc:8"},  // malformed numbers are paths
        {"A\r1\r\n2\xC2\x85" "3\n\n \t\n", "A:1,2,3"},
        {"\xE2\x80\x83\nA\n1", "A:1"},  // a line of Unicode blanks only is skipped
        {"A\n1\nB\n2\nA\n3\n3-4", "A:1,3,4;B:2"},
        {"A\n0\n007\n2147483646-2147483647", "A:0,7,2147483646,2147483647"},
        {"A\n00000000000000000012\n0000000011-000000000000000000000013", "A:11,12,13"},  // long zeros
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.report), c.coverage) << c.report;
    }
}

TEST(SimpleCoverageReportParserTest, LongRangeIsAddedAsOneSet) {
    CoverageInfoRetriever retriever(true);
    SimpleCoverageReportParser().parseCoverageReport("A\n1-10000000\n", retriever);
    EXPECT_EQ(retriever.getOrCreateLineCoverageInfo("A").getFullyCoveredLines().size(), 10000000);
}

TEST(SimpleCoverageReportParserTest, EachReportStartsWithoutCurrentFile) {
    CoverageInfoRetriever retriever(true);
    SimpleCoverageReportParser parser;
    parser.parseCoverageReport("A\n1", retriever);
    parser.parseCoverageReport("2\nB\n3", retriever);
    EXPECT_EQ(describe(retriever), "A:1;B:3");
}

TEST(SimpleCoverageReportParserTest, NumberBeyondIntegerRangeFailsAfterEarlierLines) {
    for (std::string_view report : {"A\n1\n2147483648\n4", "A\n1\n1-2147483648\n4", "A\n1\n99999999999999999999"}) {
        CoverageInfoRetriever retriever(true);
        EXPECT_THROW(SimpleCoverageReportParser().parseCoverageReport(report, retriever),
                     quorvane::formats::ReportParserException)
            << report;
        EXPECT_EQ(describe(retriever), "A:1") << report;
    }
}

// A file large enough to be read in pieces gives what its whole decoded text gives, also
// where line ends, multi-byte characters and malformed bytes meet the pieces' borders.
TEST(SimpleCoverageReportParserTest, LargeFileReadInPiecesGivesTheSameAsItsText) {
    std::string report = "3\n";
    const char* lineEnds[] = {"\n", "\r\n", "\r", "\xC2\x85"};
    for (int file = 0; report.size() < ReportFilePieces::PIECEWISE_THRESHOLD + (3 << 20); ++file) {
        report.append("src/f\xC3\xA9").append(std::to_string(file % 5000));
        report.append(file % 7 == 0 ? "\xFF" : "").append(lineEnds[file % 4]);
        for (int line = 1; line < 40; line += 3) {
            report.append(std::to_string(line + file % 11));
            if (line % 2 != 0) {
                report.append("-").append(std::to_string(line + 2));
            }
            report.append(lineEnds[(file + line) % 4]);
        }
    }
    const std::string marks[] = {"", "\xEF\xBB\xBF"};
    for (const std::string& mark : marks) {
        TemporaryDirectory directory;
        auto file = directory.writeFile("large.simple", mark + report);
        CoverageInfoRetriever whole(true);
        SimpleCoverageReportParser().parseCoverageReport(
            quorvane::foundation::text::StringUtils::bytesToString(
                quorvane::foundation::io::FileSystemUtils::readFileBinary(file)),
            whole);
        CoverageInfoRetriever pieces(true);
        SimpleCoverageReportParser().parseCoverageReportFile(file, pieces);
        EXPECT_EQ(describe(pieces), describe(whole));
    }
}

TEST(SimpleCoverageReportParserTest, FactoryMakesANewParserEachTime) {
    auto first = CoverageReportParserFactory::createParser(ECoverageFormat::SIMPLE);
    auto second = CoverageReportParserFactory::createParser(ECoverageFormat::SIMPLE);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<SimpleCoverageReportParser*>(first.get()), nullptr);
}

}  // namespace
