#include "formats/cobertura/CoberturaReportParser.hpp"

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

constexpr auto COBERTURA = ECoverageFormat::COBERTURA;
constexpr const char* HANDLER_LOGGER = "quorvane.reportparser.cobertura.CoberturaReportHandlerBase";

/** A report with one class of the file "a.cs" whose own line list is `lines`. */
std::string classWith(const std::string& lines, const std::string& methods = "") {
    return "<coverage><packages><package name=\"p\"><classes><class name=\"A\" filename=\"a.cs\"><methods>" +
           methods + "</methods><lines>" + lines + "</lines></class></classes></package></packages></coverage>";
}

TEST(CoberturaReportParserTest, HitsAndBranchCoverageGiveLineStates) {
    expectFileCoverage(COBERTURA, "a.cs", [](const std::string& lines) { return classWith(lines); }, {
        {R"~(<line number="7" hits="0" branch="true" condition-coverage="50% (1/2)"/>)~", "F= P= N=7"},
        {R"~(<line number="7" hits="3" branch="TRUE" condition-coverage="50% (1/2)"/>)~", "F= P=7 N="},
        {R"~(<line number="7" hits="3" branch="True" condition-coverage="100% (2/2)"/>)~", "F=7 P= N="},
        {R"(<line number="7" hits="3" branch="true"/>)", "F=7 P= N="},
        {R"~(<line number="7" hits="3" branch="false" condition-coverage="50% (1/2)"/>)~", "F=7 P= N="},
        {R"~(<line number="7" hits="3" condition-coverage="0% (0/2)"/>)~", "F=7 P= N="},
        {R"(<line number="7" hits="-1"/>)", "F=7 P= N="},
        {R"(<line number="7" hits="9223372036854775807"/>)", "F=7 P= N="},
        {R"~(<line number="7" hits="0"/><line number="7" hits="2" branch="true" condition-coverage="25% (1/4)"/>)~",
         "F= P=7 N="},
        {R"~(<line number="7" hits="2" branch="true" condition-coverage="25% (1/4)"/><line number="7" hits="1"/>)~",
         "F=7 P= N="},
        // Only elements named exactly "line", without a prefix, are lines.
        {R"(<Line number="7" hits="1"/><x:line xmlns:x="urn:x" number="8" hits="1"/>)", "F= P= N="},
    });
}

TEST(CoberturaReportParserTest, LinesUnderMethodsAreSkippedUnread) {
    expectParsed(COBERTURA, {
        {classWith(R"(<line number="3" hits="5"/>)", R"(<method><lines><line number="3" hits="0"/></lines></method>)").c_str(),
         "a.cs: F=3 P= N=\n"},
        {classWith("", R"(<method><lines><line number="3" hits="1"/><line number="x" hits=""/></lines></method>)").c_str(),
         "a.cs: F= P= N=\n"},
        // The first end of a methods element ends the skipping.
        {R"(<coverage><class filename="a"><methods><methods></methods><line number="1" hits="1"/></methods></class></coverage>)",
         "a: F=1 P= N=\n"},
        // Classes of one file share its coverage; a class without lines still registers its file.
        {R"(<coverage><class filename="a"><lines><line number="1" hits="0"/></lines></class><class filename="a"><lines><line number="1" hits="1"/></lines></class><class filename="b"/></coverage>)",
         "a: F=1 P= N=\n"
         "b: F= P= N=\n"},
        {R"(<coverage><CLASS filename="a"/><class filename=""/></coverage>)", ": F= P= N=\n"},
        // Any root element, no classes: nothing to add.
        {R"(<report><packages/></report>)", ""},
    });
}

TEST(CoberturaReportParserTest, TheCoberturaDtdIsNeverFetched) {
    LogCapture log(HANDLER_LOGGER);
    // The document type declaration's DTD is not requested at all, whatever its version.
    EXPECT_EQ(parsed(COBERTURA, {R"(<?xml version="1.0"?><!DOCTYPE coverage SYSTEM "http://cobertura.sourceforge.net/xml/coverage-02.dtd">)" +
                                 classWith(R"(<line number="1" hits="1"/>)")}),
              "a.cs: F=1 P= N=\n");
    EXPECT_EQ(log.text(), "");
    // Declared and used as an external entity, it is answered by the DTD the tool carries.
    std::string declaresDtd = R"(<!DOCTYPE coverage [<!ENTITY % cobertura SYSTEM "http://cobertura.sourceforge.net/xml/coverage-02.dtd"> %cobertura;]>)";
    EXPECT_EQ(parsed(COBERTURA, {declaresDtd + classWith(R"(<line number="1" hits="1"/>)")}), "a.cs: F=1 P= N=\n");
    EXPECT_EQ(log.text(),
              "warning Upload with old Cobertura DTD (version 02). Quorvane supports Cobertura since version 03. Still "
              "trying to parse the report.\n");
    std::string currentDtd = R"(<!DOCTYPE coverage [<!ENTITY % cobertura SYSTEM "http://cobertura.sourceforge.net/xml/coverage-04.dtd"> %cobertura;]>)";
    EXPECT_EQ(parsed(COBERTURA, {currentDtd + classWith("")}), "a.cs: F= P= N=\n");
    // Other addresses, and look-alikes of the DTD's address, get empty input.
    std::string lookAlike = R"(<!DOCTYPE coverage [<!ENTITY % other SYSTEM "http://coberturaXsourceforge.net/xml/coverage-01.dtd"> %other;]>)";
    EXPECT_EQ(parsed(COBERTURA, {lookAlike + classWith("")}), "a.cs: F= P= N=\n");
    EXPECT_EQ(log.text().find("version 01"), std::string::npos);
    std::string hugeVersion = R"(<!DOCTYPE coverage [<!ENTITY % cobertura SYSTEM "http://cobertura.sourceforge.net/xml/coverage-99999999999.dtd"> %cobertura;]>)";
    EXPECT_EQ(failureOf<NumberFormatException>(COBERTURA, hugeVersion + classWith("")),
              "For input string: \"99999999999\"");
}

TEST(CoberturaReportParserTest, UnreadableXmlIsAReportParserException) {
    // The message is the text form of the XML layer's error.
    EXPECT_EQ(failureOf<ReportParserException>(COBERTURA, ""),
              "SAXParseException: The document has no root element (line 1, column 1)");
    expectFailuresMatching<ReportParserException>(COBERTURA, ::testing::StartsWith("SAXParseException: "), {
        "<coverage><class filename=\"a\"></coverage>", "<coverage><x:class filename=\"a\"/></coverage>",
        "<coverage/><coverage/>"});
    EXPECT_EQ(failureOf<ReportParserException>(COBERTURA, "<coverage><class/></coverage>"),
              "Found a class element without a filename attribute in Cobertura report");
}

TEST(CoberturaReportParserTest, MalformedLinesFail) {
    expectFailures<NumberFormatException>(COBERTURA, {
        {classWith(R"(<line hits="1"/>)").c_str(), "Attribute 'number' is missing"},
        {classWith(R"(<line number="1"/>)").c_str(), "Attribute 'hits' is missing"},
        {classWith(R"(<line number="" hits="1"/>)").c_str(), "For input string: \"\""},
        {classWith(R"(<line number="1.0" hits="1"/>)").c_str(), "For input string: \"1.0\""},
        {classWith(R"(<line number="1" hits="18446744073709551616"/>)").c_str(),
         "For input string: \"18446744073709551616\""},
    });
    EXPECT_EQ(failureOf<NullReferenceException>(COBERTURA, R"(<coverage><line number="1" hits="1"/></coverage>)"),
              "Found a line element before any class element in Cobertura report");
}

TEST(CoberturaReportParserTest, ReadsFixture) {
    EXPECT_EQ(parsed(COBERTURA, {readFixture("COBERTURA/gcovr-cobertura.xml")}),
              "src/calc.c: F=3,4,8 P=6 N=9,12\n"
              "src/main.c: F=5,6 P= N=\n");
}

TEST(CoberturaReportParserTest, ReadsThirdPartyReports) {
    std::filesystem::path folder = thirdPartyCorpus("COBERTURA");
    if (folder.empty()) {
        GTEST_SKIP() << "no third-party corpus";
    }
    auto parse = [&](const char* name, CoverageInfoRetriever& retriever) {
        quorvane::formats::cobertura::CoberturaReportParser().parseCoverageReport(readCorpusReport(folder, name),
                                                                                       retriever);
    };
    CoverageInfoRetriever java;
    parse("java-Cobertura2.1.1.xml", java);
    EXPECT_EQ(java.getAllLineCoverage().size(), 7U);
    // Line 15 is a branch line with condition coverage 50%.
    EXPECT_EQ(coverageOf(java, "test/TestClass.java"), "F=4,7,12,13,17,26 P=15 N=20,28,30,34");

    CoverageInfoRetriever coverlet;
    parse("csharp-coverlet.xml", coverlet);
    EXPECT_EQ(coverlet.getAllLineCoverage().size(), 18U);
    EXPECT_EQ(coverageOf(coverlet, "PartialClass.cs"), "F=8,9,10,24,26,27,28,33 P=25 N=13,14,15,21,30,31,32");
    EXPECT_EQ(coverageOf(coverlet, "AbstractClass.cs"), "F=7,8,9,10,20,21,22,23,39,40,41,42 P= N=26,27,31,32,45,46,50,51");

    CoverageInfoRetriever openCpp;
    parse("cpp-OpenCppCoverage.xml", openCpp);
    EXPECT_EQ(describe(openCpp), "/temp/someclass.h: F= P= N=1,2\n");
}

}  // namespace
