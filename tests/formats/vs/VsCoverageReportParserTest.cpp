#include "formats/vs/VsCoverageReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/XmlReportParserTestSupport.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "foundation/io/FileSystemUtils.hpp"

namespace {

using quorvane::foundation::errors::IllegalArgumentException;
using quorvane::foundation::io::FileSystemUtils;
using quorvane::foundation::errors::NullReferenceException;
using quorvane::foundation::errors::NumberFormatException;
using quorvane::formats::ReportParserException;
using quorvane::formats::ECoverageFormat;
using namespace quorvane::formats::testing;

constexpr auto VS = ECoverageFormat::VS_COVERAGE;

// One module of a report: its ranges, then its file table.
std::string module(const std::string& ranges, const std::string& files) {
    return "<module name='m'><functions><function><ranges>" + ranges + "</ranges></function></functions>" +
           "<source_files>" + files + "</source_files></module>";
}

std::string report(const std::string& modules) {
    return "<?xml version='1.0'?><results><modules>" + modules + "</modules></results>";
}

TEST(VsCoverageReportParserTest, GathersRangesPerModuleAndMovesThemToTheirPaths) {
    const std::string partialThenYes = report(
        module("<range source_id='0' covered='partial' start_line='3' end_line='5'/>"
               "<range source_id='0' covered='yes' start_line='4' end_line='4'/>"
               "<range source_id='0' covered='no' start_line='7' end_line='8'/>",
               "<source_file id='0' path='C:\\src\\A.cs'/>"));
    const std::string sameIdInTwoModules =
        report(module("<range source_id='0' covered='yes' start_line='1' end_line='2'/>",
                      "<source_file id='0' path='a.cs'/>") +
               module("<range source_id='0' covered='no' start_line='1' end_line='1'/>",
                      "<source_file id='0' path='b.cs'/>"));
    expectParsed(VS, {
        {partialThenYes.c_str(), "C:\\src\\A.cs: F=4 P=3,5 N=7,8\n"},
        {sameIdInTwoModules.c_str(), "a.cs: F=1,2 P= N=\nb.cs: F= P= N=1\n"},
        // The file table may come first; ranges without a module are moved at the end.
        {"<r><source_file id='2' path='c.cs'/><range source_id='2' covered='yes' start_line='9' end_line='9'/></r>",
         "c.cs: F=9 P= N=\n"},
        // A range ending before it starts registers its path without lines.
        {"<r><range source_id='1' covered='yes' start_line='5' end_line='4'/><source_file id='1' path='d.cs'/></r>",
         "d.cs: F= P= N=\n"},
        // An id without a path, or with a table entry lacking one, is dropped.
        {"<r><range source_id='3' covered='yes' start_line='1' end_line='1'/><source_file id='4' path='e.cs'/>"
         "<source_file id='5'/><range source_id='5' covered='yes' start_line='1' end_line='1'/></r>",
         ""},
        // A later table entry of an id replaces the earlier one.
        {"<r><source_file id='1' path='old.cs'/><source_file id='1' path='new.cs'/>"
         "<range source_id='1' covered='no' start_line='2' end_line='2'/></r>",
         "new.cs: F= P= N=2\n"},
        // Names are matched exactly by local name: other case is ignored, a declared prefix is not.
        {"<r xmlns:v='urn:v'><Module/><Range source_id='0' covered='yes' start_line='1' end_line='1'/>"
         "<v:range source_id='0' covered='no' start_line='2' end_line='2'/><v:source_file id='0' path='f.cs'/></r>",
         "f.cs: F= P= N=2\n"},
        {"<results/>", ""},
    });
}

TEST(VsCoverageReportParserTest, RefusesMalformedReports) {
    expectFailures<IllegalArgumentException>(VS, {
        {"<r><range source_id='0' covered='Yes' start_line='1' end_line='1'/></r>",
         "No enum constant VsCoverageReportParser.ECoverage.Yes"},
        {"<r><range source_id='0' covered='YES' start_line='1' end_line='1'/></r>",
         "No enum constant VsCoverageReportParser.ECoverage.YES"},
    });
    expectFailures<NullReferenceException>(VS, {
        {"<r><range source_id='0' start_line='1' end_line='1'/></r>", "Attribute 'covered' is missing"},
    });
    expectFailures<NumberFormatException>(VS, {
        {"<r><range source_id='0' covered='yes' end_line='1'/></r>", "Attribute 'start_line' is missing"},
        {"<r><range source_id='x' covered='yes' start_line='1' end_line='1'/></r>", "For input string: \"x\""},
        {"<r><range source_id='0' covered='yes' start_line='1' end_line=' 1'/></r>", "For input string: \" 1\""},
        {"<r><source_file id='2147483648' path='a'/></r>", "For input string: \"2147483648\""},
        {"<r><source_file path='a'/></r>", "Attribute 'id' is missing"},
    });
    expectFailures<ReportParserException>(VS, {
        {"", "SAXParseException: The document has no root element (line 1, column 1)"},
        {"<r><module></r>",
         "SAXParseException: Opening and ending tag mismatch: module line 1 and r (line 1, column 16)"},
        {"<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/hostname'>]><r>&e;</r>",
         "SAXParseException: External entity 'file:///etc/hostname' is refused: the parser reads no file and no "
         "network address (line 1, column 63)"},
    });
}

TEST(VsCoverageReportParserTest, KeepsTheModulesMovedBeforeAFailure) {
    CoverageInfoRetriever retriever;
    const std::string text =
        report(module("<range source_id='0' covered='yes' start_line='1' end_line='1'/>",
                      "<source_file id='0' path='a.cs'/>") +
               module("<range source_id='0' covered='yes' start_line='2' end_line='2'/>"
                      "<range source_id='0' covered='maybe' start_line='3' end_line='3'/>",
                      "<source_file id='0' path='b.cs'/>"));
    auto parser = quorvane::formats::CoverageReportParserFactory::createParser(VS);
    EXPECT_THROW(parser->parseCoverageReport(text, retriever), IllegalArgumentException);
    EXPECT_EQ(describe(retriever), "a.cs: F=1 P= N=\n");
}

struct CorpusReport {
    const char* file;
    std::size_t paths;
    int fully;
    int partially;
    int uncovered;
    const char* path;
    const char* coverage;
};

TEST(VsCoverageReportParserTest, ReadsReportsOfTheCoverageTools) {
    const auto corpus = thirdPartyCorpus("VS_COVERAGE");
    if (corpus.empty()) {
        GTEST_SKIP() << "third-party corpus not present";
    }
    const CorpusReport reports[] = {
        {"csharp-DynamicCodeCoverage.xml", 11, 119, 3, 62, "C:\\temp\\AsyncClass.cs", "F=10,11,13 P=12 N="},
        {"csharp-MultiDynamicCodeCoverage.xml", 6, 61, 1, 29, "C:\\temp\\TestClass.cs",
         "F=8,9,10,13,14,15,20 P=12 N=17,18,19,25,26,27"},
        // Two modules, both numbering their files from 0.
        {"csharp-dotnet-coverage.xml", 19, 161, 1, 99, "C:\\temp\\UnitTest.cs", "F=10,11,12,16,17,18 P= N="},
        {"fsharp-DynamicCodeCoverage.xml", 2, 26, 4, 13, "C:\\temp\\Program.fs", "F=13,14,15,16,17 P= N=5,8"},
    };
    for (const CorpusReport& expected : reports) {
        SCOPED_TRACE(expected.file);
        CoverageInfoRetriever retriever;
        quorvane::formats::CoverageReportParserFactory::createParser(VS)->parseCoverageReport(
            FileSystemUtils::readFile(corpus / expected.file), retriever);
        int fully = 0;
        int partially = 0;
        int uncovered = 0;
        for (const auto& [path, info] : retriever.getAllLineCoverage()) {
            fully += info.getFullyCoveredLines().size();
            partially += info.getPartiallyCoveredLines().size();
            uncovered += info.getUncoveredLines().size();
        }
        EXPECT_EQ(retriever.getAllLineCoverage().size(), expected.paths) << expected.file;
        EXPECT_EQ(fully, expected.fully) << expected.file;
        EXPECT_EQ(partially, expected.partially) << expected.file;
        EXPECT_EQ(uncovered, expected.uncovered) << expected.file;
        EXPECT_EQ(coverageOf(retriever, expected.path), expected.coverage) << expected.file;
    }
}

}  // namespace
