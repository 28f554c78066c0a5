#include "formats/clover/CloverReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/XmlReportParserTestSupport.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::foundation::errors::NullReferenceException;
using quorvane::foundation::errors::NumberFormatException;
using quorvane::formats::ReportParserException;
using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto CLOVER = ECoverageFormat::CLOVER;

/** A report with one file "a.java" holding the given line entries. */
std::string fileWith(const std::string& lines) {
    return "<coverage><project><package name=\"p\"><file path=\"a.java\" name=\"a.java\">" + lines +
           "</file></package></project></coverage>";
}

TEST(CloverReportParserTest, StatementAndMethodCountsGiveLineStates) {
    expectFileCoverage(CLOVER, "a.java", fileWith, {
        {R"(<line num="4" count="0" type="stmt"/>)", "F= P= N=4"},
        {R"(<line num="4" count="1" type="stmt"/>)", "F=4 P= N="},
        {R"(<line num="4" count="-3" type="stmt"/>)", "F= P= N=4"},
        {R"(<line num="4" count="9223372036854775807" type="method"/>)", "F=4 P= N="},
        {R"(<line num="4" count="0" type="method"/><line num="4" count="2" type="stmt"/>)", "F=4 P= N="},
        {R"(<line num="4" count="2" type="stmt"/><line num="4" count="0" type="method"/>)", "F=4 P= N="},
        // OpenClover's branch entries carry no count and add nothing, not even an uncovered line;
        // istanbul writes a line holding a branch as "cond" with the line's count.
        {R"(<line num="4" truecount="0" falsecount="1" type="cond"/>)", "F= P= N="},
        {R"(<line num="1" count="2" type="cond" truecount="1" falsecount="1"/>)", "F=1 P= N="},
        {R"(<line num="4" count="0" type="cond" truecount="0" falsecount="0"/>)", "F= P= N=4"},
        {R"(<line num="4" count="0" type="stmt"/><line num="4" count="3" type="cond"/>)", "F=4 P= N="},
        {R"(<line num="4" count="1" type="STMT"/>)", "F= P= N="},
        {R"(<line num="+4" count="+1" type="stmt"/>)", "F=4 P= N="},
    });
}

TEST(CloverReportParserTest, FilesAreNamedByPathElseByName) {
    expectParsed(CLOVER, {
        {R"(<coverage><file path="src/A.java" name="A.java"><line num="1" count="1" type="stmt"/></file></coverage>)",
         "src/A.java: F=1 P= N=\n"},
        {R"(<coverage><file name="A.java"><line num="1" count="1" type="stmt"/></file></coverage>)", "A.java: F=1 P= N=\n"},
        {R"(<coverage><file path="" name="A.java"/></coverage>)", ": F= P= N=\n"},
        // Files of the same path share their coverage; nesting is not looked at.
        {R"(<coverage><file path="A"><line num="1" count="0" type="stmt"/></file><x><file path="A"><line num="1" count="1" type="stmt"/></file></x></coverage>)",
         "A: F=1 P= N=\n"},
        // Only elements named exactly so count.
        {R"(<coverage><File path="B"/><file path="A"><LINE num="1" count="1" type="stmt"/></file></coverage>)",
         "A: F= P= N=\n"},
        // Entries that need no file may stand before any file.
        {R"(<coverage><line num="1" type="cond"/><line num="1" type="other"/></coverage>)", ""},
        {R"(<?xml version="1.0"?><!DOCTYPE coverage SYSTEM "http://example.invalid/clover.dtd"><coverage/>)", ""},
    });
}

TEST(CloverReportParserTest, UnknownEntryTypesAreLogged) {
    LogCapture log("quorvane.reportparser.clover.CloverReportHandler");
    EXPECT_EQ(parsed(CLOVER, {fileWith(R"(<line num="4" count="1" type="STMT"/><line num="5" truecount="1" type="cond"/>)")}),
              "a.java: F= P= N=\n");
    EXPECT_EQ(log.text(), "error Found unknown line element type in Clover report: STMT\n");
}

TEST(CloverReportParserTest, UnreadableXmlQuotesTheStartOfTheReport) {
    std::string notXml(200, 'y');
    EXPECT_EQ(failureOf<ReportParserException>(CLOVER, notXml),
              "Error parsing coverage report. Content starting with '" + std::string(49, 'y') + "\u2026'");
    std::string fifty(50, 'z');
    EXPECT_EQ(failureOf<ReportParserException>(CLOVER, fifty),
              "Error parsing coverage report. Content starting with '" + fifty + "'");
    EXPECT_EQ(failureOf<ReportParserException>(CLOVER, ""), "Error parsing coverage report. Content starting with ''");
    EXPECT_EQ(failureOf<ReportParserException>(CLOVER, "<coverage><file path=\"a\"></coverage>").substr(0, 30),
              "Error parsing coverage report.");
}

TEST(CloverReportParserTest, LinesAddedBeforeAFailureStay) {
    CoverageInfoRetriever retriever;
    EXPECT_THROW(quorvane::formats::clover::CloverReportParser().parseCoverageReport(
                     fileWith(R"(<line num="4" count="1" type="stmt"/>)") + "<trailing", retriever),
                 ReportParserException);
    EXPECT_EQ(describe(retriever), "a.java: F=4 P= N=\n");
}

TEST(CloverReportParserTest, MalformedEntriesFail) {
    expectFailures<NumberFormatException>(CLOVER, {
        {R"(<coverage><file path="a"><line num="x" type="cond"/></file></coverage>)", "For input string: \"x\""},
        {R"(<coverage><file path="a"><line count="1" type="stmt"/></file></coverage>)", "Attribute 'num' is missing"},
        {R"(<coverage><file path="a"><line num="1" type="stmt"/></file></coverage>)", "Attribute 'count' is missing"},
        {R"(<coverage><file path="a"><line num="1" count="x" type="cond"/></file></coverage>)", "For input string: \"x\""},
        {R"(<coverage><file path="a"><line num="1" count="9223372036854775808" type="stmt"/></file></coverage>)",
         "For input string: \"9223372036854775808\""},
        {R"(<coverage><file path="a"><line num=" 1" count="1" type="stmt"/></file></coverage>)",
         "For input string: \" 1\""},
    });
    expectFailures<NullReferenceException>(CLOVER, {
        {R"(<coverage><file path="a"><line num="1" count="1"/></file></coverage>)",
         "Found a line element without a type attribute in Clover report"},
        {R"(<coverage><line num="1" count="1" type="stmt"/></coverage>)",
         "Found a line element before any file element in Clover report"},
    });
    EXPECT_EQ(failureOf<ReportParserException>(CLOVER, R"(<coverage><file><line num="1" count="1" type="stmt"/></file></coverage>)"),
              "Found a file element without a path or name attribute in Clover report");
}

TEST(CloverReportParserTest, ExternalEntitiesAreNeverRead) {
    std::string secret = (sourceDirectory() / "tests" / "fixtures" / "XML" / "secret-content.txt").string();
    std::string doctype = "<!DOCTYPE coverage [<!ENTITY secret SYSTEM \"file://" + secret + "\">]>";
    // In text the entity expands to nothing; in an attribute value it is refused.
    EXPECT_EQ(parsed(CLOVER, {doctype + "<coverage>&secret;<file path=\"a\"/></coverage>"}), "a: F= P= N=\n");
    EXPECT_NE(failureOf<ReportParserException>(CLOVER, doctype + "<coverage><file path=\"&secret;\"/></coverage>"),
              "no error");
}

TEST(CloverReportParserTest, EntityExpansionIsBounded) {
    std::string laughs = "<!DOCTYPE coverage [<!ENTITY l0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        std::string previous = "&l" + std::to_string(level - 1) + ";";
        std::string tenTimes;
        for (int i = 0; i < 10; ++i) {
            tenTimes += previous;
        }
        laughs += "<!ENTITY l" + std::to_string(level) + " \"" + tenTimes + "\">";
    }
    laughs += "]>";
    EXPECT_NE(failureOf<ReportParserException>(CLOVER, laughs + "<coverage><file path=\"&l9;\"/></coverage>"), "no error");
    EXPECT_NE(failureOf<ReportParserException>(CLOVER, laughs + "<coverage>&l9;</coverage>"), "no error");
}

TEST(CloverReportParserTest, ReadsFixture) {
    EXPECT_EQ(parsed(CLOVER, {readFixture("CLOVER/calculator-clover.xml")}),
              "src/main/java/demo/Calculator.java: F=5,6,9 P= N=12,13\n"
              "src/main/java/demo/util/Text.java: F= P= N=3\n");
}

TEST(CloverReportParserTest, ReadsThirdPartyReports) {
    std::filesystem::path folder = thirdPartyCorpus("CLOVER");
    if (folder.empty()) {
        GTEST_SKIP() << "no third-party corpus";
    }
    CoverageInfoRetriever openClover;
    quorvane::formats::clover::CloverReportParser().parseCoverageReport(
        readCorpusReport(folder, "java-OpenClover4.3.1.xml"), openClover);
    EXPECT_EQ(openClover.getAllLineCoverage().size(), 7U);
    EXPECT_EQ(coverageOf(openClover, "C:\\temp\\test\\sub\\Sub.java"), "F= P= N=4,5");
    EXPECT_EQ(coverageOf(openClover, "C:\\temp\\test\\TestClass.java"), "F=6,7,12,13,15,17,24,25 P= N=20,29,30");

    CoverageInfoRetriever groovy;
    quorvane::formats::clover::CloverReportParser().parseCoverageReport(
        readCorpusReport(folder, "groovy-clover.xml"), groovy);
    EXPECT_EQ(describe(groovy),
              "src/main/groovy/org/sonar/Example.groovy: F=8,9 P= N=\n"
              "src/test/groovy/org/sonar/HelperTest.groovy: F=16,17 P= N=\n"
              "src/test/groovy/org/sonar/ExampleTest.groovy: F=15,16 P= N=\n");
}

}  // namespace
