#include "formats/jacoco/JaCoCoReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/XmlReportParserTestSupport.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::foundation::errors::NullReferenceException;
using quorvane::formats::ReportParserException;
using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto JACOCO = ECoverageFormat::JACOCO;

/** A report whose package "p" holds the source file A.java with the given content. */
std::string sourceFile(const std::string& content) {
    return "<report name=\"r\"><package name=\"p\"><sourcefile name=\"A.java\">" + content +
           "</sourcefile></package></report>";
}

TEST(JaCoCoReportParserTest, LineStatesFollowTheCounters) {
    expectFileCoverage(JACOCO, "p/A.java", sourceFile, {
        {R"(<line nr="3" mi="0" ci="4" mb="0" cb="2"/>)", "F=3 P= N="},
        {R"(<line nr="3" mi="1" ci="4" mb="0" cb="2"/>)", "F= P=3 N="},
        {R"(<line nr="3" mi="0" ci="4" mb="1" cb="2"/>)", "F= P=3 N="},
        {R"(<line nr="3" mi="2" ci="0" mb="0" cb="0"/>)", "F= P= N=3"},
        {R"(<line nr="3" mi="0" ci="0" mb="1" cb="0"/>)", "F= P= N=3"},
        // No counter above 0: the file is registered, the line is not.
        {R"(<line nr="3" mi="0" ci="0" mb="0" cb="0"/>)", "F= P= N="},
        {R"(<LINE NR="3" MI="0" CI="4" MB="0" CB="2"/>)", "F=3 P= N="},
        // Case variants of i: capital I with dot above, dotless i.
        {"<l\u0130ne nr=\"3\" c\u0131=\"4\"/>", "F=3 P= N="},
        {R"(<line ci="4" nr="3"/>)", "F=3 P= N="},
        {R"(<line nr="0012" ci="1"/>)", "F=12 P= N="},
        // Leading zeros do not hide a count above 0; zeros alone are 0.
        {R"(<line nr="3" ci="007"/>)", "F=3 P= N="},
        {R"(<line nr="3" ci="4" mi="007"/>)", "F= P=3 N="},
        {R"(<line nr="3" ci="000" mi="1"/>)", "F= P= N=3"},
        // One XML white-space character, then name="digits" exactly, is an attribute.
        {"<line nr=\"3\"\tci=\"4\"/>", "F=3 P= N="},
        {"<line\tnr=\"9\" ci=\"4\"/>", "F=9 P= N="},
        {"<line\rnr=\"9\"\rci=\"4\"/>", "F=9 P= N="},
        {"<line nr=\"3\"\fci=\"4\"/>", "F= P= N="},
        {R"(<line nr="3" ci = "4"/>)", "F= P= N="},
        {R"(<line nr="3" ci='4'/>)", "F= P= N="},
        {R"(<line nr="3" ci="+4"/>)", "F= P= N="},
        {R"(<line nr="3" ci="4" />)", "F=3 P= N="},
        // An end tag after white space only ends the element like the self-closing form.
        {"<line nr=\"3\" ci=\"4\">\n  </line><line nr=\"4\" mi=\"1\"/>", "F=3 P= N=4"},
        // Attributes on their own lines.
        {"<line\n nr=\"3\"\r\n ci=\"4\"\n/>", "F=3 P= N="},
        {R"(<line nr="5" mi="1"/><line nr="5" ci="1"/>)", "F=5 P= N="},
        // Counters are passed over whole, closed either way; line elements after them still count.
        {R"(<counter type="LINE" missed="1" covered="0"/><line nr="3" ci="1"/>)", "F=3 P= N="},
        {R"(<counter type="LINE" missed="1" covered="0"> </counter><line nr="3" ci="1"/>)", "F=3 P= N="},
        {R"(<counter type="LINE" missed="1" covered="0"><line nr="3" ci="1"/>)", "F=3 P= N="},
    });
}

TEST(JaCoCoReportParserTest, PathsJoinPackageAndSourceFile) {
    expectParsed(JACOCO, {
        {R"(<report><package name="org/x&amp;y"><sourcefile name="A.kt"><line nr="1" ci="1"/></sourcefile></package></report>)",
         "org/x&y/A.kt: F=1 P= N=\n"},
        {R"(<report><sourcefile name="A.kt"><line nr="1" ci="1"/></sourcefile></report>)", "A.kt: F=1 P= N=\n"},
        // The default package has an empty name: its files must not land in the package before.
        {R"(<report><package name="org"><sourcefile name="A.kt"/></package><package name=""><sourcefile name="B.kt"/></package></report>)",
         "org/A.kt: F= P= N=\n"
         "B.kt: F= P= N=\n"},
        {R"(<report><package name="  "><sourcefile name="B.kt"/></package></report>)", "B.kt: F= P= N=\n"},
        // A package name stays after the package's end tag.
        {R"(<report><package name="org"></package><sourcefile name="A.kt"/></report>)", "org/A.kt: F= P= N=\n"},
        {R"(<report><package name="a"><sourcefile name="X.kt"><line nr="1" mi="1"/></sourcefile><sourcefile name="X.kt"><line nr="1" ci="1"/></sourcefile></package></report>)",
         "a/X.kt: F=1 P= N=\n"},
        // Packages of class elements and other attributes named like the name rule.
        {R"(<report><package name="a"><class name="a/B" sourcefilename="B.kt"/><sourcefile name="B.kt"/></package></report>)",
         "a/B.kt: F= P= N=\n"},
        {R"(<report><PACKAGE name="a"><SOURCEFILE NAME="B.kt"/></PACKAGE></report>)", "a/B.kt: F= P= N=\n"},
        {R"(<report/>)", ""},
        {"<report name=\"r\"\n/>\n", ""},
        {"<report></REPORT >\r\n", ""},
    });
}

TEST(JaCoCoReportParserTest, AnyXmlWhiteSpaceEndsATagName) {
    for (const char* space : {" ", "\t", "\r", "\n", "\r\n"}) {
        std::string s(space);
        std::string report = "<report><package" + s + "name=\"p\"><sourcefile name=\"A.java\"><line nr=\"1\" ci=\"1\"/>"
                             "</sourcefile><sourcefile" + s + "name=\"B.java\"><line nr=\"2\" ci=\"1\"/>" +
                             "<counter" + s + "type=\"LINE\" missed=\"0\" covered=\"1\"><line nr=\"3\" ci=\"1\"/>"
                             "</sourcefile></package></report>";
        EXPECT_EQ(parsed(JACOCO, {report}), "p/A.java: F=1 P= N=\np/B.java: F=2,3 P= N=\n") << report;
    }
}

TEST(JaCoCoReportParserTest, WhatMayFollowTheReportsEndTag) {
#define JACOCO_REPORT R"(<report><sourcefile name="A.kt"><line nr="1" ci="1"/></sourcefile></report>)"
    expectParsed(JACOCO, {
        {JACOCO_REPORT "<!-- written by a build step -->", "A.kt: F=1 P= N=\n"},
        {JACOCO_REPORT "\n<!-- one -->\r\n<?instruction data?>\t<!---->\n", "A.kt: F=1 P= N=\n"},
        {"<report/><!-- empty -->", ""},
    });
    const char* refused =
        "Error parsing JaCoCo coverage report. The report does not end with its end tag </report>: it is cut short "
        "or not a complete report";
    expectFailures<ReportParserException>(JACOCO, {
        {JACOCO_REPORT "<!-- not closed", refused},
        {JACOCO_REPORT " comment -->", refused},
        {JACOCO_REPORT "<?>", refused},
        {JACOCO_REPORT "<x/>", refused},
        {R"(<report><sourcefile name="A.kt"><!-- </report> -->)", refused},
    });
#undef JACOCO_REPORT
}

TEST(JaCoCoReportParserTest, ReportsHandedOneAfterAnotherShareNoState) {
    EXPECT_EQ(parsed(JACOCO, {R"(<report><package name="p"><sourcefile name="A.kt"><line nr="1" ci="1"/></sourcefile></package></report>)",
                              R"(<report><sourcefile name="B.kt"><line nr="2" ci="1"/></sourcefile></report>)"}),
              "p/A.kt: F=1 P= N=\n"
              "B.kt: F=2 P= N=\n");
    EXPECT_EQ(failureOf<NullReferenceException>(
                  JACOCO, R"(<report><sourcefile name="A.kt"/></report><report><line nr="1" ci="1"/></report>)"),
              "no error");
    auto parser = quorvane::formats::CoverageReportParserFactory::createParser(JACOCO);
    CoverageInfoRetriever retriever;
    parser->parseCoverageReport(R"(<report><sourcefile name="A.kt"/></report>)", retriever);
    EXPECT_THROW(parser->parseCoverageReport(R"(<report><line nr="1" ci="1"/></report>)", retriever),
                 NullReferenceException);
}

TEST(JaCoCoReportParserTest, AReportCutShortIsRefusedBeforeAnythingIsAdded) {
    const std::string refused =
        "Error parsing JaCoCo coverage report. The report does not end with its end tag </report>: it is cut short "
        "or not a complete report";
    expectFailuresBeforeAnyCoverage<ReportParserException>(JACOCO, refused, {
        R"(<report><sourcefile name="A.kt"><line nr="1" ci="1")",
        R"(<report><sourcefile name="A.kt"><line nr="1" ci="1"/></sourcefile>)", R"(<report><sourcefile name="A.kt"/>)",
        R"(<report><sourcefile name="A.kt")", "<report", "<report></report", "<report></reports>", "<reports/>",
        "<report>x/>"});
}

TEST(JaCoCoReportParserTest, ReportTagMustStandNearTheStart) {
    EXPECT_EQ(failureOf<ReportParserException>(JACOCO, "0123456789"),
              "Error parsing JaCoCo coverage report. Content starting with '0123456789'");
    std::string late = std::string(300, 'x') + "<report/>";
    EXPECT_EQ(failureOf<ReportParserException>(JACOCO, late),
              "Error parsing JaCoCo coverage report. Content starting with '" + std::string(99, 'x') + "\u2026'");
    EXPECT_EQ(failureOf<ReportParserException>(JACOCO, std::string(193, 'x') + "<report/>"), "no error");
    EXPECT_NE(failureOf<ReportParserException>(JACOCO, std::string(194, 'x') + "<report/>"), "no error");
    // Characters are counted in UTF-16 code units: an emoji counts twice.
    std::string emoji = "\U0001F600";
    std::string wide;
    for (int i = 0; i < 97; ++i) {
        wide += emoji;
    }
    EXPECT_NE(failureOf<ReportParserException>(JACOCO, wide + "<report/>"), "no error");
    EXPECT_EQ(failureOf<ReportParserException>(JACOCO, wide.substr(0, 96 * 4) + "<report/>"), "no error");
}

TEST(JaCoCoReportParserTest, LinesThatCannotBeFiledFail) {
    EXPECT_EQ(failureOf<NullReferenceException>(JACOCO, R"(<report><line nr="1" ci="1"/></report>)"),
              "Found a line element before any sourcefile element in JaCoCo report");
    EXPECT_EQ(failureOf<NullReferenceException>(JACOCO, R"(<report><line nr="1" ci="0"/></report>)"), "no error");
    expectFailuresMatching<ReportParserException>(
        JACOCO, "Found a line element without a line number (attribute 'nr') in JaCoCo report",
        {sourceFile(R"(<line ci="1"/>)"), sourceFile(R"(<line nr="-1" ci="1"/>)")});
    // A line number past the line range, or past 32 bits, would name another line.
    for (const char* number : {"2147483648", "4294967299", "99999999999999999999999"}) {
        EXPECT_EQ(failureOf<ReportParserException>(
                      JACOCO, sourceFile(std::string("<line nr=\"") + number + "\" ci=\"1\"/>")),
                  std::string("The line number \"") + number +
                      "\" in attribute 'nr' of element 'line' is outside the line range 0 to 2147483647.");
    }
    EXPECT_EQ(failureOf<ReportParserException>(JACOCO, sourceFile(R"(<line nr="2147483647" ci="1"/>)")), "no error");
    EXPECT_EQ(failureOf<ReportParserException>(JACOCO, R"(<report><sourcefile id="1"><line nr="1" ci="1"/></report>)"),
              "Found a sourcefile element without a name in JaCoCo report");
    EXPECT_EQ(failureOf<ReportParserException>(JACOCO, R"(<report><sourcefile name=""></report>)"),
              "Found a sourcefile element without a name in JaCoCo report");
}

TEST(JaCoCoReportParserTest, HostileTextIsScannedInOnePass) {
    // Each of these would cost a search to the end of the text per repetition in a naive scan.
    constexpr int REPETITIONS = 200000;
    std::string openCounters = "<report>";
    std::string openNames = "<report><package ";
    std::string sharedTagEnd = "<report>";
    for (int i = 0; i < REPETITIONS; ++i) {
        openCounters += "<counter ";
        openNames += "name=\"";
        sharedTagEnd += "<counter ";
    }
    sharedTagEnd += ">" + std::string(REPETITIONS, ' ') + "x";
    for (const std::string& report : {openCounters, openNames, sharedTagEnd}) {
        EXPECT_EQ(parsed(JACOCO, {report + "</report>"}), "");
    }
}

TEST(JaCoCoReportParserTest, ReadsFixture) {
    EXPECT_EQ(parsed(JACOCO, {readFixture("JACOCO/multi-module.xml")}),
              "org/demo/Calc.java: F=3,4,9 P=6 N=7,12\n"
              "Main.java: F=5 P= N=\n"
              "org/demo/util/Strings.java: F= P= N=\n");
}

TEST(JaCoCoReportParserTest, ReadsThirdPartyReports) {
    std::filesystem::path folder = thirdPartyCorpus("JACOCO");
    if (folder.empty()) {
        GTEST_SKIP() << "no third-party corpus";
    }
    for (const char* name : {"java-JaCoCo0.7.7.xml", "java-JaCoCo0.8.3.xml"}) {
        CoverageInfoRetriever retriever;
        quorvane::formats::jacoco::JaCoCoReportParser().parseCoverageReport(readCorpusReport(folder, name),
                                                                                 retriever);
        EXPECT_EQ(retriever.getAllLineCoverage().size(), 7U) << name;
        // nr 15: mi 3, ci 2, mb 3; nr 20: only missed instructions; nr 4: covered.
        EXPECT_EQ(coverageOf(retriever, "test/TestClass.java"), "F=4,7,12,13,17,24,25,26 P=15 N=20,28,30,34")
            << name;
        EXPECT_EQ(coverageOf(retriever, "test/sub/Sub.java"), "F= P= N=3,5,9") << name;
        EXPECT_EQ(coverageOf(retriever, "test/Program.java"), "F=5,7,9,10,11 P= N=2") << name;
    }
}

}  // namespace
