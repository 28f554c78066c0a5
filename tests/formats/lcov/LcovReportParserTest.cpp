#include "formats/lcov/LcovReportParser.hpp"

#include <gtest/gtest.h>

#include "formats/LineParserTestSupport.hpp"
#include "formats/ReportParserException.hpp"

namespace {

using quorvane::formats::ReportParserException;
using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto LCOV = ECoverageFormat::LCOV;

TEST(LcovReportParserTest, ReadsTracefilesOfRealGenerators) {
    struct Case {
        const char* fixture;
        const char* expected;
    };
    const Case cases[] = {
        // geninfo: a line's branch records right after its line record; two template instances.
        {"LCOV/geninfo-capture.info",
         "/tmp/quorvane-fixture-cpp/gcc/main.cpp: F=8,10,12,15,24,25,26,27,28,33,34 P=9,17,29,30 "
         "N=18,19,20,21,31\n"
         "/tmp/quorvane-fixture-cpp/gcc/shapes.c: F=3,8,21,23 P=4,7,22 N=5,10,13,14,15,16,18,25\n"},
        // lcov's writer: all branch records before the lines; the instances' branches summed.
        {"LCOV/lcov-merged.info",
         "/tmp/quorvane-fixture-cpp/gcc/main.cpp: F=8,9,10,12,15,24,25,26,27,28,33,34 P=17,29,30 "
         "N=18,19,20,21,31\n"
         "/tmp/quorvane-fixture-cpp/gcc/shapes.c: F=3,8,21,23 P=4,7,22 N=5,10,13,14,15,16,18,25\n"},
        // llvm-cov export: all line records before the branch records.
        {"LCOV/llvm-lcov.info",
         "/tmp/quorvane-fixture-cpp/llvm/shapes.c: F=3,8,9,11,21,23,24,26 P=4,7,22 "
         "N=5,6,10,13,14,15,16,17,18,19,25\n"
         "/tmp/quorvane-fixture-cpp/llvm/main.cpp: F=8,10,11,12,13,15,16,17,18,22,24,25,26,27,28,29,33,34,35 "
         "P=9,30 N=19,20,21,31,32\n"},
        {"LCOV/istanbul-nyc.info", "grade.js: F=4,5,7,16,17,19,21 P=6,18 N=9,13\n"},
        {"LCOV/istanbul-c8.info", "grade.js: F=1,2,3,4,5,6,7,8,10,11,15,16,17,18,19,20,21 P= N=9,12,13,14\n"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(parsed(LCOV, {readFixture(testCase.fixture)}), testCase.expected) << testCase.fixture;
    }
}

TEST(LcovReportParserTest, ReadsRecords) {
    expectParsed(LCOV, {
        {"SF:./src/a.c\nDA:1,1\n", "src/a.c: F=1 P= N=\n"},
        {"SF:././a.c\nDA:1,1\n", "./a.c: F=1 P= N=\n"},
        {"SF:/abs/a.c\r\nDA:1,1\r\nDA:2,0\r\n", "/abs/a.c: F=1 P= N=2\n"},
        {"SF:a\nDA:5,0\nDA:6,3\nDA:7,3,abcdef\nDA:8,-\nDA:9,+2\nDA:10,-4\n", "a: F=6,7,9 P= N=5,8,10\n"},
        // Branches decide a line that ran, wherever they stand in the file record.
        {"SF:a\nBRDA:5,0,0,1\nBRDA:5,0,1,0\nDA:5,1\n", "a: F= P=5 N=\n"},
        {"SF:a\nDA:5,1\nBRDA:5,0,0,1\nBRDA:5,0,1,0\nend_of_record\n", "a: F= P=5 N=\n"},
        {"SF:a\nBRDA:5,0,0,-\nBRDA:5,0,1,0\nDA:5,1\n", "a: F=5 P= N=\n"},
        {"SF:a\nBRDA:5,0,0,1\nBRDA:5,0,1,1\nDA:5,1\n", "a: F=5 P= N=\n"},
        {"SF:a\nBRDA:5,0,0,1\nBRDA:5,0,1,0\nDA:5,0\n", "a: F= P= N=5\n"},
        {"SF:a\nBRDA:5,0,0,1\nBRDA:5,0,1,0\nDA:6,1\n", "a: F=6 P= N=\n"},
        // The branch records of a line need not stand together.
        {"SF:a\nBRDA:5,0,0,1\nBRDA:6,0,0,1\nBRDA:5,0,1,0\nBRDA:6,0,1,2\nDA:5,1\nDA:6,1\n", "a: F=6 P=5 N=\n"},
        {"SF:a\nBRDA:5,0,0,1\nBRDA:5,0,1,0\nBRDA:6,0,0,0\nBRDA:5,0,2,1\nDA:5,1\nDA:6,1\n", "a: F=6 P=5 N=\n"},
        {"SF:a\nBRDA:5,0,0,1\nend_of_record\nBRDA:5,0,1,0\nDA:5,1\n", "a: F= P=5 N=\n"},
        // A branch count too large for 64 bits reads as 0, as does a line count.
        {"SF:a\nBRDA:5,0,0,99999999999999999999\nBRDA:5,0,1,3\nDA:5,1\nDA:6,99999999999999999999\n",
         "a: F= P=5 N=6\n"},
        // "SF:" starts a new file record: its branches do not reach the next one.
        {"SF:a\nBRDA:5,0,0,1\nBRDA:5,0,1,0\nSF:b\nDA:5,1\n", "b: F=5 P= N=\n"},
        {"SF:a\nDA:1,1\nend_of_record\nSF:a\nDA:1,0\nDA:2,0\nend_of_record\n", "a: F=1 P= N=2\n"},
        // Line records after end_of_record still belong to the file.
        {"SF:a\nDA:1,1\nend_of_record\nDA:2,1\n", "a: F=1,2 P= N=\n"},
        // A file record without line records adds nothing.
        {"SF:a\nBRDA:5,0,0,1\nend_of_record\nSF:b\nDA:1,1\n", "b: F=1 P= N=\n"},
        // Other records and lines starting with a blank are skipped; the last line needs no LF.
        {"TN:t\nSF:a\nFN:1,f\nFNDA:1,f\n DA:3,1\nLF:1\nLH:1\nDA:4,1", "a: F=4 P= N=\n"},
        {"SF:a\nDA:2147483647,1\nDA:0,1\nDA:-,1\n", "a: F=0,2147483647 P= N=\n"},
        // Long digit runs, empty unread fields, CR before the end of the text.
        {"SF:a\nDA:0000000000000000000007,0000000000000000000003\nDA:8,3,\nBRDA:8,,,1\nBRDA:8,x,y,0\r",
         "a: F=7 P=8 N=\n"},
        {"", ""},
    });
}

TEST(LcovReportParserTest, MalformedRecordsAreParserErrors) {
    expectFailures<ReportParserException>(LCOV, {
        {"DA:1,1\n", "Parse error. No file for coverage info in line 0"},
        {"TN:\n\nBRDA:1,0,0,1\n", "Parse error. No file for coverage info in line 2"},
        {"SF:a\nDA:x,1\n", "Parser error. Expected integer for line number in line 1. \"x\" is not an integer."},
        {"SF:a\nDA:12x,1\n", "Parser error. Expected integer for line number in line 1. \"12x\" is not an integer."},
        {"SF:a\nBRDA:12x,0,0,1\n",
         "Parser error. Expected integer for line number in line 1. \"12x\" is not an integer."},
        {"SF:a\nDA:1,2\r3\n", "Parser error. Expected integer for execution count in line 1. \"2\r3\" is not an integer."},
        {"SF:a\nDA:1, 2\n", "Parser error. Expected integer for execution count in line 1. \" 2\" is not an integer."},
        {"SF:a\nDA:1,\n", "Parser error. Expected integer for execution count in line 1. \"\" is not an integer."},
        {"SF:a\nDA:1\n", "Parser error. Expected integer for execution count in line 1. The record ends before this field."},
        {"SF:a\nBRDA:1,0,0\n",
         "Parser error. Expected integer for execution count in line 1. The record ends before this field."},
        {"SF:a\nBRDA:1,0,0,1 \n", "Parser error. Expected integer for execution count in line 1. \"1 \" is not an integer."},
        {"SF:a\nBRDA:99999999999999999999,0,0,1\n",
         "The line number \"99999999999999999999\" in line 1 is outside the line range 0 to 2147483647."},
    });
}

TEST(LcovReportParserTest, KeepsWhatWasReadBeforeAFault) {
    CoverageInfoRetriever retriever;
    quorvane::formats::lcov::LcovReportParser parser;
    EXPECT_THROW(parser.parseCoverageReport("SF:a\nBRDA:1,0,0,1\nBRDA:1,0,1,0\nDA:1,1\nDA:x,1\n", retriever),
                 ReportParserException);
    EXPECT_EQ(describe(retriever), "a: F= P=1 N=\n");
}

TEST(LcovReportParserTest, ReadsThirdPartyTracefiles) {
    auto corpus = thirdPartyCorpus("LCOV");
    if (corpus.empty()) {
        GTEST_SKIP() << "third-party corpus not present";
    }
    EXPECT_EQ(parsed(LCOV, {readFile(corpus / "cpp-lcov.info")}),
              "C:\\temp\\sub\\calculator.cpp: F=1,2,4,8 P= N=\n"
              "C:\\temp\\main.cpp: F=3,4,7,11,17,19,20,21,22 P= N=5,8\n"
              "C:\\temp\\calculator.cpp: F=1,2,4,8 P= N=\n");
    CoverageInfoRetriever retriever;
    quorvane::formats::lcov::LcovReportParser().parseCoverageReport(readFile(corpus / "csharp-lcov.info"),
                                                                          retriever);
    EXPECT_EQ(retriever.getAllLineCoverage().size(), 15U);
    const auto* partial = retriever.getAllLineCoverage().find("C:\\temp\\PartialClass.cs");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getPartiallyCoveredLines().toString(), "25");
    EXPECT_EQ(partial->getUncoveredLines().toString(), "13,14,15,21,30,31,32");
}

}  // namespace
