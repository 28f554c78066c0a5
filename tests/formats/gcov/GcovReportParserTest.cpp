#include "formats/gcov/GcovReportParser.hpp"

#include <gtest/gtest.h>

#include "formats/LineParserTestSupport.hpp"
#include "formats/ReportParserException.hpp"

namespace {

using quorvane::formats::ReportParserException;
using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto GCOV = ECoverageFormat::GCOV;

TEST(GcovReportParserTest, ReadsGccReports) {
    // Template instances, a catch block that never ran ("=====") and a function never called.
    // Line 9 holds a branch that each instance took one way only.
    EXPECT_EQ(parsed(GCOV, {readFixture("GCOV/main.cpp.gcov"), readFixture("GCOV/shapes.c.gcov")}),
              "main.cpp: F=8,10,12,15,24,25,26,27,28,33,34 P=9,17,29,30 N=18,19,20,21,31\n"
              "shapes.c: F=3,8,21,23 P=4,7,22 N=5,10,13,14,15,16,18,25\n");
}

// gcov -b -c of a function template used with two types (scripts/fixtures/make-gcov-template-fixture.sh):
// line 5 has the summed entry "2*" without branch lines and one entry per instantiation with them.
TEST(GcovReportParserTest, TemplateLinesTakeTheStateOfTheirEntriesWithBranchLines) {
    EXPECT_EQ(parsed(GCOV, {readFixture("GCOV/templates.cpp.gcov")}), "templates.cpp: F=4,6,8,11,12,13,14,15 P=5 N=\n");
}

TEST(GcovReportParserTest, EntriesWithoutBranchLinesCountOnlyWhereNoEntryOfTheLineHasThem) {
    const std::string taken = "branch  0 taken 1\nbranch  1 taken 1\n";
    const std::string half = "branch  0 taken 1\nbranch  1 taken 0\n";
    expectParsed(GCOV, {
        // The summed entry without branch lines does not count beside instantiations with them.
        {("-:0:Source:a.c\n2*:5:x\n1:5:x\n" + half + "1:5:x\n" + half).c_str(), "a.c: F= P=5 N=\n"},
        // Of the entries with branch lines the strongest wins, in any order.
        {("-:0:Source:a.c\n2*:5:x\n1:5:x\n" + half + "1:5:x\n" + taken).c_str(), "a.c: F=5 P= N=\n"},
        {("-:0:Source:a.c\n1:5:x\n" + taken + "1:5:x\n" + half + "2*:5:x\n").c_str(), "a.c: F=5 P= N=\n"},
        {"-:0:Source:a.c\n2*:5:x\n#####:5:x\nbranch  0 never executed\n", "a.c: F= P= N=5\n"},
        // Lines without any branch lines keep the strongest of their entries.
        {"-:0:Source:a.c\n1*:6:x\n1:6:x\n#####:6:x\n", "a.c: F=6 P= N=\n"},
        // Across sections, of one file or of two files naming it, the stronger state still wins.
        {("-:0:Source:a.c\n2*:5:x\n1:5:x\n" + half + "-:0:Source:a.c\n3:5:x\n").c_str(), "a.c: F=5 P= N=\n"},
    });
    EXPECT_EQ(parsed(GCOV, {"-:0:Source:a.c\n3:5:x\n", "-:0:Source:a.c\n2*:5:x\n1:5:x\n" + half}),
              "a.c: F=5 P= N=\n");
}

TEST(GcovReportParserTest, ReadsLines) {
    expectParsed(GCOV, {
        {"        -:    0:Source:a.c\n        -:    0:Graph:a.gcno\n        -:    0:Runs:1\n", "a.c: F= P= N=\n"},
        {"-:0:Source:a.c\n#####:1:x\nbranch  0 taken 3\nbranch  1 taken 0\n", "a.c: F= P= N=1\n"},
        {"-:0:Source:a.c\n=====:1:x\nbranch  0 taken 3\n", "a.c: F= P= N=1\n"},
        {"-:0:Source:a.c\n2:1:x\nbranch  0 taken 3\nbranch  1 taken 0\n", "a.c: F= P=1 N=\n"},
        {"-:0:Source:a.c\n2:1:x\nbranch  0 taken 3\nbranch  1 never executed\n", "a.c: F= P=1 N=\n"},
        {"-:0:Source:a.c\n2:1:x\nbranch  0 taken 0\n", "a.c: F=1 P= N=\n"},
        {"-:0:Source:a.c\n2*:1:x\nbranch  0 taken 3\nbranch  1 taken 2\n", "a.c: F=1 P= N=\n"},
        // Call lines do not end the branches of a line; anything else does.
        {"-:0:Source:a.c\n2:1:x\ncall    0 returned 1\nbranch  1 taken 1\nbranch  2 taken 0\n", "a.c: F= P=1 N=\n"},
        {"-:0:Source:a.c\n2:1:x\nunconditional  0 taken 1\nbranch  1 taken 0\n", "a.c: F=1 P= N=\n"},
        {"-:0:Source:a.c\n2:1:x\n2:2:y\nbranch  0 taken 1\nbranch  1 taken 0\n", "a.c: F=1 P=2 N=\n"},
        {"-:0:Source:a.c\n2:1:x\n branch  0 taken 1\nbranch  1 taken 0\n", "a.c: F=1 P= N=\n"},
        // Percentages (gcov -b without -c): 0% was not taken.
        {"-:0:Source:a.c\n2:1:x\nbranch  0 taken 0%\nbranch  1 taken 100% (fallthrough)\n", "a.c: F= P=1 N=\n"},
        // The count is the first run of digits after "taken ".
        {"-:0:Source:a.c\n2:1:x\nbranch  0 taken -1 taken 0\nbranch  1 taken 3\n", "a.c: F= P=1 N=\n"},
        // A taken count beyond 64 bits was taken.
        {"-:0:Source:a.c\n2:1:x\nbranch  0 taken 99999999999999999999\nbranch  1 taken 0\n", "a.c: F= P=1 N=\n"},
        {"-:0:Source:C:\\src\\a.c\n1:3:x:y\n", "C:\\src\\a.c: F=3 P= N=\n"},
        // Line-number fields that are no number are skipped.
        {"-:0:Source:a.c\n1:   12-block  0\n1:x:y\n1:4\n-:5:\n", "a.c: F= P= N=\n"},
        {"-:0:Source:a.c\r\n1:1:x\r\n-:0:Source:b.c\r\n#####:1:y\r\n", "a.c: F=1 P= N=\nb.c: F= P= N=1\n"},
        {"", ""},
    });
}

TEST(GcovReportParserTest, RejectsUnreadableReports) {
    expectFailures<ReportParserException>(GCOV, {
        {"        1:    3:int x;\n", "HalvenotException: Missing 'Source:' at start of file!"},
        {"-:0:Graph:a.gcno\n-:1:#include <a.h>\n", "HalvenotException: Missing 'Source:' at start of file!"},
    });
}

TEST(GcovReportParserTest, MissingSourceHeaderKeepsItsCause) {
    quorvane::formats::testing::CoverageInfoRetriever retriever;
    try {
        quorvane::formats::gcov::GcovReportParser().parseCoverageReport("1:1:x\n", retriever);
        FAIL() << "no error";
    } catch (const ReportParserException& error) {
        ASSERT_NE(error.getCause(), nullptr);
        EXPECT_EQ(error.getCause()->toString(), "HalvenotException: Missing 'Source:' at start of file!");
    }
}

TEST(GcovReportParserTest, ReadsThirdPartyReports) {
    auto corpus = thirdPartyCorpus("GCOV");
    if (corpus.empty()) {
        GTEST_SKIP() << "third-party corpus not present";
    }
    EXPECT_EQ(parsed(GCOV, {readFile(corpus / "branch_counts-main.cpp.gcov")}),
              "main.cpp: F=3,11,17,19,20,21,22 P=4,7 N=5,8\n");
    EXPECT_EQ(parsed(GCOV, {readFile(corpus / "branch_counts-calculator.cpp.gcov")}),
              "sub/calculator.cpp: F=1,2,4,8 P= N=\n");
}

}  // namespace
