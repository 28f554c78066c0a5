#include "cli/coverage/ReportFileParsing.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "cli/coverage/ReportFileException.hpp"
#include "formats/ReportParserException.hpp"
#include "foundation/errors/AssertionError.hpp"
#include "foundation/errors/BraskAssert.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::cli::coverage::ReportFileException;
using quorvane::cli::coverage::ReportFileParsing;
using quorvane::model::CoverageInfoRetriever;

/** A parser that does what the test says with each report. */
class ScriptedParser : public quorvane::formats::CoverageReportParserBase {
public:
    explicit ScriptedParser(std::function<void(CoverageInfoRetriever&)> script) : script_(std::move(script)) {}
    void parseCoverageReport(std::string_view, CoverageInfoRetriever& retriever) override { script_(retriever); }

private:
    std::function<void(CoverageInfoRetriever&)> script_;
};

TEST(ReportFileParsingTest, AnswersWhetherTheParserTookASourceFile) {
    quorvane::tests::support::TemporaryDirectory directory;
    const auto report = directory.writeFile("r.txt", "x");
    CoverageInfoRetriever retriever;
    ScriptedParser naming([](CoverageInfoRetriever& into) { into.getOrCreateLineCoverageInfo("a.c"); });
    ScriptedParser silent([](CoverageInfoRetriever&) {});
    EXPECT_TRUE(ReportFileParsing::parseReportFile(naming, report, retriever));
    // A path known already still counts: the report named it.
    EXPECT_TRUE(ReportFileParsing::parseReportFile(naming, report, retriever));
    EXPECT_FALSE(ReportFileParsing::parseReportFile(silent, report, retriever));
    EXPECT_EQ(ReportFileParsing::noCoverageWarning(report, quorvane::formats::ECoverageFormat::JLINK_CSV),
              "No coverage found in " + report.string() + ": it may not be a JLINK_CSV report.");
}

TEST(ReportFileParsingTest, EveryKindOfFailureNamesTheFileAndKeepsItsDescription) {
    quorvane::tests::support::TemporaryDirectory directory;
    const auto report = directory.writeFile("r.txt", "x");
    const std::string named = "Cannot read the coverage report " + report.string() + ": ";
    struct Case {
        std::function<void(CoverageInfoRetriever&)> failure;
        std::string description;
    };
    const std::vector<Case> cases = {
        {[](CoverageInfoRetriever&) {
             throw quorvane::formats::ReportParserException(
                 "outer", quorvane::foundation::errors::IOException("inner"));
         },
         "ReportParserException: outer\nCaused by: IOException: inner"},
        {[](CoverageInfoRetriever&) { quorvane::foundation::errors::BraskAssert::fail("broken stack"); },
         "AssertionError: broken stack"},
        {[](CoverageInfoRetriever&) { throw std::length_error("too long"); }, "RuntimeException: too long"},
    };
    for (const Case& testCase : cases) {
        CoverageInfoRetriever retriever;
        ScriptedParser parser(testCase.failure);
        try {
            ReportFileParsing::parseReportFile(parser, report, retriever);
            ADD_FAILURE() << "no failure";
        } catch (const ReportFileException& failure) {
            EXPECT_EQ(ReportFileException::describe(failure), named + testCase.description);
        }
    }
    CoverageInfoRetriever retriever;
    ScriptedParser parser([](CoverageInfoRetriever&) {});
    EXPECT_THROW(ReportFileParsing::parseReportFile(parser, directory.path() / "missing", retriever),
                 ReportFileException);
}

}  // namespace
