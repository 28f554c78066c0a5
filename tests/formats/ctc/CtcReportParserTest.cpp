#include "formats/ctc/CtcReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/LineParserTestSupport.hpp"
#include "formats/ReportParserException.hpp"
#include "foundation/errors/AssertionError.hpp"
#include "foundation/errors/Exceptions.hpp"
#include "model/DecisionProbe.hpp"
#include "model/SimpleStatementCoverageProbe.hpp"
#include "support/LogCapture.hpp"

namespace {

using quorvane::model::DecisionProbe;
using quorvane::model::SimpleStatementCoverageProbe;
using quorvane::foundation::errors::AssertionError;
using quorvane::foundation::errors::IllegalArgumentException;
using quorvane::formats::ReportParserException;
using quorvane::formats::CoverageReportParserFactory;
using quorvane::formats::ECoverageFormat;
using quorvane::tests::support::LogCapture;
using namespace quorvane::formats::testing;

constexpr auto CTC = ECoverageFormat::CTC;

/** The probes of every path, one path a line: "path: stmt L x N, dec L T/F [configurations] [conditions]". */
std::string describeProbes(const CoverageInfoRetriever& retriever) {
    std::string text;
    for (const auto& [path, info] : retriever.getAllProbeCoverage()) {
        text += std::string(path) + ":";
        for (const auto& probe : info.getProbes()) {
            if (const auto* statement = dynamic_cast<const SimpleStatementCoverageProbe*>(probe.get())) {
                text += " stmt " + std::to_string(statement->getLine()) + "x" +
                        std::to_string(statement->getExecutionCount());
            } else if (const auto* decision = dynamic_cast<const DecisionProbe*>(probe.get())) {
                text += " dec " + std::to_string(decision->getLine()) + " " +
                        std::to_string(decision->getTrueExecutionCount()) + "/" +
                        std::to_string(decision->getFalseExecutionCount()) + " [";
                for (const auto& configuration : decision->getConfigurations()) {
                    text += configuration.getDecisionValue() ? "t" : "f";
                    text += std::to_string(configuration.getExecutionCount());
                    text.append("'").append(configuration.getDescription().value_or("null")).append("'");
                }
                text += "] [";
                for (const auto& condition : decision->getConditions()) {
                    text += condition.isFulfilled() ? "+'" : "-'";
                    text.append(condition.getDescription().value_or("null")).append("'");
                }
                text += "]";
            }
        }
        text += "\n";
    }
    return text;
}

/** A report of one file and function holding the probes. */
std::string report(const std::string& probes) {
    return "<report><file name='f.c'><function name='m'>" + probes + "</function></file></report>";
}

/** One probe element: type, line, nesting, then further attributes as written. */
std::string probe(const std::string& type, int line, int nesting, const std::string& more = "") {
    return "<probe type='" + type + "' line='" + std::to_string(line) + "' nesting='" + std::to_string(nesting) +
           "' " + more + "/>";
}

std::string blockEnd(int line, int nesting) { return probe("block_end", line, nesting); }

struct ProbeCase {
    std::string report;
    const char* lines;
    const char* probes;
};

void expectLinesAndProbes(const std::vector<ProbeCase>& cases) {
    for (const ProbeCase& testCase : cases) {
        CoverageInfoRetriever retriever;
        CoverageReportParserFactory::createParser(CTC)->parseCoverageReport(testCase.report, retriever);
        EXPECT_EQ(describe(retriever), testCase.lines) << testCase.report;
        EXPECT_EQ(describeProbes(retriever), testCase.probes) << testCase.report;
    }
}

TEST(CtcReportParserTest, ReadsReport) {
    CoverageInfoRetriever retriever;
    CoverageReportParserFactory::createParser(CTC)->parseCoverageReport(readFixture("CTC/calculator.xml"), retriever);
    EXPECT_EQ(describe(retriever),
              "/home/build/calc/calc.c: F=4,5,6,7,8,9,12,16,20,21,22,25,26 P=15 N=13,14,17,18,19,23,24\n"
              "/home/build/calc/parser.c: F=3,4,5,6 P= N=\n"
              "parser.y: F=41,42,43 P= N=\n");
    EXPECT_EQ(describeProbes(retriever),
              "/home/build/calc/calc.c: stmt 4x3 dec 5 1/2 [t1'b == 0'f2'b != 0'] [] stmt 6x1 stmt 8x2 stmt 12x3"
              " dec 13 0/3 [] [] dec 15 3/0 [] []\n"
              "/home/build/calc/parser.c: stmt 3x1\n"
              "parser.y: dec 41 4/1 [] []\n");
}

TEST(CtcReportParserTest, GivesLinesTheVerdictOfTheInnermostConstruct) {
    expectLinesAndProbes({
        // An if taken one way only: its line is partial, the lines it spans follow its true count.
        {report(probe("const_if", 3, 1, "count1='0' count2='3'") + blockEnd(5, 1)), "f.c: F= P=3 N=4,5\n",
         "f.c: dec 3 0/3 [] []\n"},
        // "CONST_" keeps its prefix, and the type still counts as a branch; only exact "if" makes a decision probe.
        {report(probe("CONST_if", 3, 1, "count1='0' count2='3'") + blockEnd(5, 1)), "f.c: F= P=3 N=4,5\n", ""},
        {report(probe("IF", 3, 1, "count1='1' count2='1'") + blockEnd(4, 1)), "f.c: F=3,4 P= N=\n", ""},
        // A loop never entered: its own line too is not covered.
        {report(probe("for", 3, 1, "count1='0' count2='1'") + blockEnd(6, 1)), "f.c: F= P= N=3,4,5,6\n",
         "f.c: dec 3 0/1 [] []\n"},
        // Ignored kinds open no construct; "do" still makes a decision probe, but none without a line.
        {report(probe("do", 2, 1, "count1='2' count2='1'") + "<probe type='do' nesting='1' count1='2' count2='1'/>" +
                probe("multi_cond_t", 3, 1, "count1='1'") + probe("line_directive", 3, 1) + blockEnd(4, 1)),
         "f.c: F= P= N=\n", "f.c: dec 2 2/1 [] []\n"},
        {report(probe("expr_andor", 7, 1, "count1='0' count2='2'")), "f.c: F= P= N=7\n",
         "f.c: dec 7 0/2 [] []\n"},
        {report(probe("ternary", 7, 1, "count1='1' count2='0'") + probe("goto", 8, 1, "count1='1'")),
         "f.c: F=8 P=7 N=\n", ""},
        // Else follows the false way of the branch closed before it at its depth.
        {report(probe("if", 3, 1, "count1='1' count2='2'") + blockEnd(4, 1) + probe("else", 5, 1, "count1='0'") +
                blockEnd(6, 1)),
         "f.c: F=3,4,5,6 P= N=\n", "f.c: dec 3 1/2 [] []\n"},
        {report(probe("if", 3, 1, "count1='1' count2='0'") + blockEnd(4, 1) + probe("else", 5, 1, "count1='1'") +
                blockEnd(6, 1)),
         "f.c: F=4 P=3 N=5,6\n", "f.c: dec 3 1/0 [] []\n"},
        // The first verdict of a line wins over the enclosing construct's.
        {report(probe("while", 2, 1, "count1='1' count2='1'") + probe("if", 3, 2, "count1='0' count2='0'") +
                blockEnd(4, 2) + blockEnd(5, 1)),
         "f.c: F=2,5 P= N=3,4\n", "f.c: dec 2 1/1 [] [] dec 3 0/0 [] []\n"},
        // A case below a case that never ran is dropped; one that ran is stacked.
        {report(probe("switch", 1, 1, "count1='1'") + probe("case", 2, 2, "count1='1'") +
                probe("case", 3, 2, "count1='0'") + probe("break", 4, 3, "count1='1'") + blockEnd(5, 1)),
         "f.c: F=1,2,3,4,5 P= N=\n", ""},
        {report(probe("switch", 1, 1, "count1='1'") + probe("case", 2, 2, "count1='0'") +
                probe("case", 3, 2, "count1='1'") + probe("return", 4, 3, "count1='1'") + blockEnd(5, 1)),
         "f.c: F=1,3,4,5 P= N=2\n", "f.c: stmt 4x1\n"},
        // Constructs still open at the end record nothing.
        {report(probe("if", 3, 1, "count1='1' count2='1'")), "f.c: F= P= N=\n", "f.c: dec 3 1/1 [] []\n"},
        // An end that closes no deeper construct records nothing itself.
        {report(probe("if", 3, 2, "count1='1' count2='1'") + blockEnd(4, 3)), "f.c: F= P= N=\n",
         "f.c: dec 3 1/1 [] []\n"},
    });
}

TEST(CtcReportParserTest, RecordsLongConstructsAsWholeRanges) {
    CoverageInfoRetriever retriever;
    CoverageReportParserFactory::createParser(CTC)->parseCoverageReport(
        report(probe("function", 1, 0, "count1='2'") + probe("return", 500, 1, "count1='0'") +
               probe("function_end_x", 50000000, 0)),
        retriever);
    const auto& info = *retriever.getAllLineCoverage().find("f.c");
    EXPECT_EQ(info.getFullyCoveredLines().size(), 49999999);
    EXPECT_TRUE(info.getFullyCoveredLines().contains(50000000));
    EXPECT_EQ(info.getUncoveredLines().toString(), "500");
}

TEST(CtcReportParserTest, DeeplyNestedLongConstructsRecordOnlyTheLinesTheirInnerOnesLeft) {
    // Each of 3000 nested ifs reaches the end line: recording each whole range again would
    // walk 3000 times 50 million lines.
    constexpr int DEPTH = 3000;
    constexpr int END_LINE = 50000000;
    std::string probes = probe("function", 1, 0, "count1='1'");
    for (int i = 1; i <= DEPTH; ++i) {
        probes += probe("if", i + 1, i, i % 2 == 0 ? "count1='0' count2='1'" : "count1='1' count2='1'");
    }
    probes += probe("function_end", END_LINE, 0);
    CoverageInfoRetriever retriever;
    CoverageReportParserFactory::createParser(CTC)->parseCoverageReport(report(probes), retriever);
    const auto& info = *retriever.getAllLineCoverage().find("f.c");
    // The condition lines keep their own verdict; the rest follows the innermost if, which never ran.
    EXPECT_EQ(info.getFullyCoveredLines().size(), 1 + DEPTH / 2);
    EXPECT_TRUE(info.getFullyCoveredLines().contains(2));
    EXPECT_EQ(info.getPartiallyCoveredLines().size(), DEPTH / 2);
    EXPECT_TRUE(info.getPartiallyCoveredLines().contains(DEPTH + 1));
    EXPECT_EQ(info.getUncoveredLines().size(), END_LINE - DEPTH - 1);
    EXPECT_EQ(info.getUncoveredLines().nextLine(0), DEPTH + 2);
}

TEST(CtcReportParserTest, AttachesConditionsAndConfigurationsToTheDecisionOfTheirLine) {
    expectLinesAndProbes({
        {report(probe("if", 3, 1, "count1='3' count2='1'") + probe("mcdc", 3, 2, "alarmed='1' descr='a'") +
                probe("mcdc", 3, 2, "descr='b'") + probe("mcdc", 3, 2, "alarmed='x'") +
                probe("multi_cond_t", 3, 2, "count1='5' count2='9' descr='a &amp;&amp; b'") +
                probe("multi_cond_f", 3, 2, "count1='9' count2='2' descr='!a'") + probe("multi_cond_x", 3, 2)),
         "f.c: F= P= N=\n", "f.c: dec 3 3/1 [t5'a && b'f2'!a'f0'null'] [-'a'+'b'+'null']\n"},
        // Only the probe last made for the line counts, and only within the current visit of the file.
        {report(probe("if", 3, 1, "count1='1'") + probe("return", 3, 2, "count1='1'") +
                probe("mcdc", 3, 2, "descr='a'")),
         "f.c: F=3 P= N=\n", "f.c: dec 3 1/0 [] [] stmt 3x1\n"},
        {"<r><file name='f.c'>" + probe("if", 3, 1) + "</file><file name='f.c'>" + probe("mcdc", 3, 2) + "</file></r>",
         "f.c: F= P= N=\n", "f.c: dec 3 0/0 [] []\n"},
        // Counts are 64-bit; beyond that they stand at the largest value and stay counted as run.
        {report(probe("function", 1, 0, "count1='3000000000'") + probe("return", 2, 1, "count1='+7'") +
                probe("if", 3, 1, "count1='99999999999999999999' count2='0'") +
                probe("multi_cond_t", 3, 1, "count1='4294967296'")),
         "f.c: F=2 P= N=\n", "f.c: stmt 1x3000000000 stmt 2x7 dec 3 9223372036854775807/0 "
                               "[t4294967296'null'] []\n"},
    });
}

TEST(CtcReportParserTest, FollowsLineDirectivesIntoOtherFiles) {
    LogCapture log("quorvane.reportparser.ctc.CtcReportHandler");
    expectLinesAndProbes({
        // A construct open across a switch records into the file current when it closes.
        {report(probe("if", 1, 1, "count1='1' count2='1'") +
                "<probe type='LINEDIR_IN_FUNCTION' descr='#line 10 \"gen.y\"'/>" + probe("return", 11, 2, "count1='1'") +
                blockEnd(12, 1)),
         "f.c: F= P= N=\ngen.y: F=1,2,3,4,5,6,7,8,9,10,11,12 P= N=\n", "f.c: dec 1 1/1 [] []\ngen.y: stmt 11x1\n"},
        {report("<probe type='linedir' descr='#line 10 gen.y'/>" + probe("return", 11, 2, "count1='1'")),
         "f.c: F=11 P= N=\n", "f.c: stmt 11x1\n"},
    });
    EXPECT_EQ(log.text(), "error Found linedir probe with unsupported pattern: #line 10 gen.y\n");
    // Within a function, probes after a directive that names no file would land in the wrong one.
    const std::string context = "InvalidCtcCoverageFileException: For [Report File = <uploaded report>, Source File "
                                "Name = f.c, Method Name = m, Probe Type = linedir_in_function] The linedir description ";
    expectFailures<ReportParserException>(CTC, {
        {report("<probe type='linedir_in_function' descr='#line 10 gen.y'/>" + probe("return", 11, 2)).c_str(),
         (context + "'#line 10 gen.y' names no file: it must read #line <number> \"<path>\".").c_str()},
        {report("<probe type='linedir_in_function'/>").c_str(),
         (context + "null names no file: it must read #line <number> \"<path>\".").c_str()},
    });
}

TEST(CtcReportParserTest, LogsWhatItCannotAttribute) {
    LogCapture log("quorvane.reportparser.ctc.CtcReportHandler");
    parsed(CTC, {report(probe("mcdc", 3, 1) + probe("return", 4, 1, "count1='2'") + probe("multi_cond_t", 4, 1) +
                        probe("else", 5, 1, "count1='1'") + blockEnd(6, 1))});
    EXPECT_EQ(log.text(),
              "error Expected decision probe for line 3 for f.c > m but was: null\n"
              "error Expected decision probe for line 4 for f.c > m but was: line 4 executed 2 times\n"
              "info Missing branch probe for 'if' statement for else : 5 in f.c. This can happen due to skipped 'if' "
              "part. Coverage will be missing.\n");
}

TEST(CtcReportParserTest, RefusesProbesWithoutPlace) {
    const std::string context = "InvalidCtcCoverageFileException: For [Report File = <uploaded report>, ";
    expectFailures<ReportParserException>(CTC, {
        {report("<probe type='if' nesting='1'/>").c_str(),
         (context + "Source File Name = f.c, Method Name = m, Probe Type = if] The line number information is not "
                    "provided.").c_str()},
        {report("<probe type='const_for' line='x' nesting='1'/>").c_str(),
         (context + "Source File Name = f.c, Method Name = m, Probe Type = for] The line number information is not "
                    "provided.").c_str()},
        {report("<probe type='const_for' line='-1' nesting='1'/>").c_str(),
         "The line number \"-1\" in attribute 'line' of element 'probe' is outside the line range 0 to 2147483647."},
        {report("<probe type='do' line='2147483648' nesting='1'/>").c_str(),
         "The line number \"2147483648\" in attribute 'line' of element 'probe' is outside the line range 0 to "
         "2147483647."},
        {report("<probe type='else' line='3' nesting='x'/>").c_str(),
         (context + "Source File Name = f.c, Method Name = m, Probe Type = else] The nesting depth information is "
                    "not provided.").c_str()},
        {"<r><probe type='if' line='1' nesting='1'/></r>",
         (context + "Source File Name = null, Method Name = null, Probe Type = if] The source file information is "
                    "not provided.").c_str()},
        {report("<probe line='1' nesting='1'/>").c_str(),
         (context + "Source File Name = f.c, Method Name = m, Probe Type = null] The probe type information is not "
                    "provided.").c_str()},
        {"<r><file name='a'", "SAXParseException: attributes construct error (line 1, column 18)"},
    });
    expectFailures<AssertionError>(CTC, {
        {report(probe("if", 3, 1) + probe("for", 4, 2) + "<function name='next'/>").c_str(),
         "For [Report File = <uploaded report>, Source File Name = f.c, Method Name = next] branch construct stack "
         "[[if : 3, for : 4]] must be empty. "},
        {report(probe("if", 3, 1) + "<probe type='Linedir' descr='#line 1 \"g.c\"'/>").c_str(),
         "For [Report File = <uploaded report>, Source File Name = f.c, Method Name = m] branch construct stack "
         "[[if : 3]] must be empty. "},
    });
    expectFailures<IllegalArgumentException>(CTC, {
        {report(probe("if", 3, 1, "count2='-2'")).c_str(), "Unexpected value: -2"},
    });
    // What stays in the registry of a refused probe holds no probe without a place.
    CoverageInfoRetriever retriever;
    EXPECT_THROW(CoverageReportParserFactory::createParser(CTC)->parseCoverageReport(
                     report(probe("function", 1, 0, "count1='1'") + probe("if", -1, 1, "count1='1'")), retriever),
                 ReportParserException);
    EXPECT_EQ(describeProbes(retriever), "f.c: stmt 1x1\n");
}

}  // namespace
