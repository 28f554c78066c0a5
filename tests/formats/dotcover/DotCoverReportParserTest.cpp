#include "formats/dotcover/DotCoverReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/XmlReportParserTestSupport.hpp"
#include "foundation/errors/AssertionError.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::foundation::errors::AssertionError;
using quorvane::foundation::errors::NumberFormatException;
using quorvane::formats::ReportParserException;
using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto DOT_COVER = ECoverageFormat::DOT_COVER;
constexpr const char* PARSER_LOGGER = "quorvane.reportparser.CoverageReportParserBase";
constexpr const char* LAYOUT_ERROR =
    "error The dotCover report does not match the expected format.\n"
    "Make sure a DetailedXML report is uploaded!\n"
    "Select \"Export to detailed XML\" when exporting reports in Visual Studio or set the ReportType Flag to "
    "DetailedXML when using the console runner.\n"
    "Still trying to parse the report.\n";

// What both fixtures say, in either layout.
constexpr const char* FIXTURE_COVERAGE =
    "C:\\src\\Demo\\Calculator.cs: F=10,11,12,13,30 P= N=20,21\n"
    "C:\\src\\Demo\\Program.cs: F=5 P= N=6\n"
    "C:\\src\\Demo\\Empty.cs: F= P= N=\n";

/** A report whose file table maps index 1 to "a.cs", followed by `content`. */
std::string rootWith(const std::string& content) {
    return "<Root><FileIndices><File Index=\"1\" Name=\"a.cs\"/></FileIndices>" + content + "</Root>";
}

TEST(DotCoverReportParserTest, StatementsGiveTheLinesOfTheirFile) {
    expectFileCoverage(DOT_COVER, "a.cs", rootWith, {
        {R"(<Statement FileIndex="1" Line="10" EndLine="12" Covered="True"/>)", "F=10,11,12 P= N="},
        {R"(<Statement FileIndex="1" Line="10" EndLine="12" Covered="False"/>)", "F= P= N=10,11,12"},
        {R"(<Statement FileIndex="1" Line="10" EndLine="12" Covered="true"/>)", "F= P= N=10,11,12"},
        {R"(<Statement FileIndex="1" Line="10" Covered="True"/>)", "F=10 P= N="},
        {R"(<Statement FileIndex="1" Line="10" EndLine="9" Covered="True"/>)", "F= P= N="},
        {R"(<Statement FileIndex="1" Line="+7" EndLine="+7" Covered="True"/>)", "F=7 P= N="},
        {R"(<Statement FileIndex="1" Line="5" Covered="True"/><Statement FileIndex="1" Line="4" EndLine="6" Covered="False"/>)",
         "F=5 P= N=4,6"},
        {R"(<Statement FileIndex="1" Line="4" EndLine="6" Covered="False"/><Statement FileIndex="1" Line="5" Covered="True"/>)",
         "F=5 P= N=4,6"},
        // Indexes are compared as text; statements of unknown files are dropped.
        {R"(<Statement FileIndex="01" Line="3" Covered="True"/><Statement FileIndex="2" Line="3" Covered="True"/>)",
         "F= P= N="},
        {R"(<Statement FileIndex="1" Line="2000000000" EndLine="2000000003" Covered="True"/>)",
         "F=2000000000,2000000001,2000000002,2000000003 P= N="},
    });
}

TEST(DotCoverReportParserTest, TheFileTableIsAppliedAtTheEndOfRoot) {
    expectParsed(DOT_COVER, {
        // Statements before the file table.
        {R"(<Root><Statement FileIndex="1" Line="3" Covered="True"/><File Index="1" Name="a.cs"/></Root>)",
         "a.cs: F=3 P= N=\n"},
        // Files named alike share their coverage; a later entry of an index replaces its name.
        {R"(<Root><File Index="1" Name="a.cs"/><File Index="2" Name="a.cs"/><Statement FileIndex="1" Line="1" Covered="True"/><Statement FileIndex="2" Line="2" Covered="False"/></Root>)",
         "a.cs: F=1 P= N=2\n"},
        {R"(<Root><File Index="1" Name="a.cs"/><File Index="1" Name="b.cs"/><Statement FileIndex="1" Line="1" Covered="True"/></Root>)",
         "b.cs: F=1 P= N=\n"},
        // Without a Root element nothing reaches the registry.
        {R"(<root><File Index="1" Name="a.cs"/><Statement FileIndex="1" Line="1" Covered="True"/></root>)", ""},
        {R"(<ROOT><File Index="1" Name="a.cs"/></ROOT>)", ""},
        // Each Root end applies what that Root collected and empties the tables: statements and
        // file names of one Root never meet those of another.
        {R"(<root><Root><File Index="1" Name="a.cs"/><Statement FileIndex="1" Line="1" Covered="False"/></Root><Root><Statement FileIndex="1" Line="1" Covered="True"/><Statement FileIndex="2" Line="2" Covered="True"/></Root><Root><File Index="2" Name="b.cs"/></Root></root>)",
         "a.cs: F= P= N=1\n"
         "b.cs: F= P= N=\n"},
        {R"(<root><Root><File Index="1" Name="a.cs"/><Statement FileIndex="1" Line="1" Covered="True"/></Root><Root><File Index="1" Name="b.cs"/><Statement FileIndex="1" Line="2" Covered="False"/></Root></root>)",
         "a.cs: F=1 P= N=\n"
         "b.cs: F= P= N=2\n"},
        {R"(<Root><Root><File Index="1" Name="a.cs"/><Statement FileIndex="1" Line="1" Covered="True"/></Root></Root>)",
         "a.cs: F=1 P= N=\n"},
    });
}

TEST(DotCoverReportParserTest, BothLayoutsGiveTheSameCoverageAndFitTheirDtd) {
    LogCapture log(PARSER_LOGGER);
    EXPECT_EQ(parsed(DOT_COVER, {readFixture("DOT_COVER/newer-layout.xml")}), FIXTURE_COVERAGE);
    EXPECT_EQ(parsed(DOT_COVER, {readFixture("DOT_COVER/older-layout.xml")}), FIXTURE_COVERAGE);
    EXPECT_EQ(log.text(), "");
}

TEST(DotCoverReportParserTest, ReportsOfAnotherLayoutAreLoggedAndReadAnyway) {
    LogCapture log(PARSER_LOGGER);
    std::string extraAttribute = readFixture("DOT_COVER/newer-layout.xml");
    extraAttribute.replace(extraAttribute.find("<Root "), 6, "<Root Extra=\"1\" ");
    EXPECT_EQ(parsed(DOT_COVER, {extraAttribute}), FIXTURE_COVERAGE);
    EXPECT_EQ(log.text(), LAYOUT_ERROR);
    EXPECT_EQ(parsed(DOT_COVER, {R"(<Report><File Index="1" Name="a.cs"/></Report>)"}), "");
    EXPECT_EQ(log.text(), std::string(LAYOUT_ERROR) + LAYOUT_ERROR);
}

TEST(DotCoverReportParserTest, UnreadableXmlFails) {
    // Where the handler fails first (the unnamed file), a report that is not well-formed
    // further on is still refused as such.
    expectFailuresMatching<ReportParserException>(DOT_COVER, ::testing::StartsWith("SAXParseException: "), {
        "", "not xml", rootWith(R"(<Statement FileIndex="1" Line="1" Covered="True"/>)") + "<x", "<Root>",
        R"(<Root><File Name="a.cs"/><x</Root>)"});
}

TEST(DotCoverReportParserTest, MalformedElementsFail) {
    expectFailures<AssertionError>(DOT_COVER, {
        {R"(<Root><File Name="a.cs"/></Root>)", "Missing required attribute 'Index'"},
        {R"(<Root><File Index="1"/></Root>)", "Missing required attribute 'Name'"},
        {R"(<Root><Statement Line="1" Covered="True"/></Root>)", "Missing required attribute 'FileIndex'"},
        {R"(<Root><Statement FileIndex="1" Line="1"/></Root>)", "Missing required attribute 'Covered'"},
        {R"(<Root><Statement FileIndex="1" Covered="True" Line2="1"/></Root>)", "Missing required attribute 'Line'"},
    });
    expectFailures<NumberFormatException>(DOT_COVER, {
        {R"(<Root><Statement FileIndex="1" Covered="True" Line="1x"/></Root>)", "For input string: \"1x\""},
    });
}

TEST(DotCoverReportParserTest, ReadsThirdPartyReports) {
    std::filesystem::path folder = thirdPartyCorpus("DOT_COVER");
    if (folder.empty()) {
        GTEST_SKIP() << "no third-party corpus";
    }
    auto parse = [&](const char* name, CoverageInfoRetriever& retriever) {
        quorvane::formats::dotcover::DotCoverReportParser().parseCoverageReport(readCorpusReport(folder, name),
                                                                                   retriever);
    };
    LogCapture log(PARSER_LOGGER);
    CoverageInfoRetriever csharp;
    parse("csharp-dotCover.xml", csharp);
    EXPECT_EQ(csharp.getAllLineCoverage().size(), 18U);
    EXPECT_EQ(coverageOf(csharp, "C:\\temp\\AnalyzerTestClass.cs"), "F= P= N=8,9,10,11,35,36,37,38,41,42,44");
    EXPECT_EQ(coverageOf(csharp, "C:\\temp\\PartialClass.cs"), "F=8,9,10,24,25,26,27,28,33 P= N=13,14,15,21,30,31,32");

    CoverageInfoRetriever fsharp;
    parse("fsharp-dotCover.xml", fsharp);
    EXPECT_EQ(coverageOf(fsharp, "C:\\temp\\Program.fs"), "F=13,14,15,16,17 P= N=5,8");
    EXPECT_EQ(log.text(), "");

    // Several Root elements inside another root element: a layout neither DTD describes.
    CoverageInfoRetriever multi;
    parse("csharp-MultidotCover.xml", multi);
    EXPECT_EQ(log.text(), LAYOUT_ERROR);
    EXPECT_EQ(multi.getAllLineCoverage().size(), 15U);
    EXPECT_EQ(coverageOf(multi, "C:\\temp\\program.cs"),
              "F=12,13,15,16,18,19,20,22,23,25,27,28,30,31,33,35,36,38,41,42,43,47,62,63,64,65,66,67,73,74,75,76,79,80,81 "
              "P= N=44,45,46,51,52,53,57,58,59");
}

}  // namespace
