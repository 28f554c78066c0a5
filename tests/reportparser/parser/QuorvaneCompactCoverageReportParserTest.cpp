/*
 * Parses compact JSON coverage reports into a retriever and checks the line sets and probes that
 * arrive there, rendered as one string per report. Entries are applied in order: lines of a
 * repeated path are merged, whereas a later probe list replaces the earlier one. A faulty entry
 * stops the parse but leaves the earlier entries in place. The last test compares the two ways in,
 * from text and from a file, on input large enough for piecewise reading.
 */
#include "reportparser/parser/QuorvaneCompactCoverageReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lib/commons/assertion/AssertionError.hpp"
#include "lib/commons/filesystem/FileSystemUtils.hpp"
#include "lib/commons/string/StringUtils.hpp"
#include "reportparser/ReportParserException.hpp"
#include "reportparser/utils/ReportFilePieces.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using halvenot::engine::sourcecode::coverage::CoverageInfoRetriever;
using halvenot::lib::commons::assertion::AssertionError;
using quorvane::reportparser::ReportParserException;
using quorvane::reportparser::parser::QuorvaneCompactCoverageReportParser;
using quorvane::reportparser::utils::ReportFilePieces;
using quorvane::tests::support::TemporaryDirectory;

// "path:fully|partially|uncovered|probe lines" per known path, in the order they became known.
std::string describe(const CoverageInfoRetriever& retriever) {
    std::string text;
    for (const auto& [path, info] : retriever.getAllLineCoverage()) {
        text += (text.empty() ? "" : ";") + path + ":" + info.getFullyCoveredLines().toString() + "|" +
                info.getPartiallyCoveredLines().toString() + "|" + info.getUncoveredLines().toString() + "|";
        // A path without probes gives a null pointer here and leaves the last section empty.
        // Otherwise every probe line is followed by a blank, hence the trailing one in "2 3 ".
        if (const auto* probes = retriever.getAllProbeCoverage().find(path)) {
            for (const auto& probe : probes->getProbes()) {
                text += std::to_string(probe->getLine()) + " ";
            }
        }
    }
    return text;
}

std::string parsed(std::string_view report) {
    CoverageInfoRetriever retriever(true);
    QuorvaneCompactCoverageReportParser().parseCoverageReport(report, retriever);
    return describe(retriever);
}

TEST(QuorvaneCompactCoverageReportParserTest, MergesLinesAndReplacesProbes) {
    struct Case {
        std::string_view report;
        const char* coverage;
    };
    const Case cases[] = {
        {R"({"version":1,"coverage":[]})", ""},
        {R"({"coverage":[{"filePath":"A","fullyCoveredLines":""}]})", "A:|||"},
        {R"({"version":7.5,"unknown":{"x":[1]},"coverage":[{"filePath":"A","fullyCoveredLines":"1-3",)"
         R"("partiallyCoveredLines":"3-5","uncoveredLines":"4-9","other":null}]})",
         "A:1,2,3|4,5|6,7,8,9|"},
        {R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1","partiallyCoveredLines":null,)"
         R"("coverageProbes":[{"type":"statement","line":1,"executionCount":1}]},)"
         R"({"filePath":"A","fullyCoveredLines":"2","coverageProbes":[{"type":"decision","line":2,)"
         R"("trueExecutionCount":1,"falseExecutionCount":0},{"type":"statement","line":3,"executionCount":0}]},)"
         R"({"filePath":"A","fullyCoveredLines":"","coverageProbes":[]}]})",
         "A:1,2|||2 3 "},
        // the shared conventions read comments, single quotes and a trailing comma
        {"{/* c */ 'coverage':[{filePath:'B','fullyCoveredLines':'4',},],}", "B:4|||"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsed(c.report), c.coverage) << c.report;
    }
}

// An entry needs both filePath and fullyCoveredLines, though the latter may be empty. Messages
// give the position counted from 0, so $.coverage[1] is the second entry.
TEST(QuorvaneCompactCoverageReportParserTest, RefusesWhatNoWrittenReportLacks) {
    struct Case {
        std::string_view report;
        const char* message;
    };
    // A bare null is valid JSON and therefore fails later than "[]", with the message about the
    // absent list.
    const Case cases[] = {
        {"", "ReportParserException: JsonSerializationException: Input was invalid JSON."},
        {"[]", "ReportParserException: JsonSerializationException: Input was invalid JSON."},
        {R"({"coverage":{}})", "ReportParserException: JsonSerializationException: Input was invalid JSON."},
        {"null", "ReportParserException: The compact coverage report has no \"coverage\" list."},
        {R"({"coverage":null})", "ReportParserException: The compact coverage report has no \"coverage\" list."},
        {R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1"},null]})",
         "ReportParserException: The compact coverage entry $.coverage[1] is null."},
        {R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1"},{"fullyCoveredLines":"2"}]})",
         "ReportParserException: The compact coverage entry $.coverage[1] has no \"filePath\"."},
        {R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1"},{"filePath":"B","uncoveredLines":"2"}]})",
         "ReportParserException: The compact coverage entry $.coverage[1] has no \"fullyCoveredLines\"."},
        {R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1"},{"filePath":"B","fullyCoveredLines":"",)"
         R"("coverageProbes":[{"type":"statement","line":1,"executionCount":1},null]}]})",
         "ReportParserException: The compact coverage probe $.coverage[1].coverageProbes[1] is null."},
    };
    // The catch block compares just as many characters as the expected message has, so details
    // after it may vary. In the last case B has a path and lines but a null probe, and B is still
    // missing from the result: an entry is checked completely before any part of it is applied.
    for (const auto& c : cases) {
        CoverageInfoRetriever retriever(true);
        try {
            QuorvaneCompactCoverageReportParser().parseCoverageReport(c.report, retriever);
            ADD_FAILURE() << "no failure for " << c.report;
        } catch (const ReportParserException& failure) {
            EXPECT_EQ(failure.toString().substr(0, std::string_view(c.message).size()), c.message) << c.report;
        }
        // what came before the faulty entry stays applied
        EXPECT_EQ(describe(retriever), std::string(c.report).find("\"A\"") != std::string::npos ? "A:1|||" : "");
    }
    // Line numbers are separated by commas, so "1;2" is refused. This surfaces as an
    // AssertionError, not as the ReportParserException of the cases above.
    CoverageInfoRetriever retriever(true);
    EXPECT_THROW(QuorvaneCompactCoverageReportParser().parseCoverageReport(
                     R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1;2"}]})", retriever),
                 AssertionError);
}

// A file large enough to be read as the JSON reader pulls it gives what its whole text gives.
TEST(QuorvaneCompactCoverageReportParserTest, LargeFileReadInPiecesGivesTheSameAsItsText) {
    std::string report = "{\"coverage\":[";
    // Grows the report to at least 1 MiB above the threshold for piecewise reading. Paths repeat
    // after 3000 entries, so merging takes part too: entry 0 covers 1-30 and entry 3000 covers the
    // same range again.
    for (int entry = 0; report.size() < ReportFilePieces::PIECEWISE_THRESHOLD + (1 << 20); ++entry) {
        report.append(entry == 0 ? "" : ",").append("{\"filePath\":\"src/\xC3\xA9").append(std::to_string(entry % 3000));
        // The byte 0xFF cannot occur in valid UTF-8. Together with the two-byte character in each
        // path it tests that both ways decode alike.
        report.append(entry % 5 == 0 ? "\xFF" : "").append("\",\"fullyCoveredLines\":\"");
        report.append(std::to_string(entry % 40 + 1)).append("-").append(std::to_string(entry % 40 + 30));
        report.append("\",\"uncoveredLines\":\"").append(std::to_string(entry % 70 + 1)).append("\"}");
    }
    report += "]}";
    TemporaryDirectory directory;
    // Runs once without and once with the UTF-8 byte order mark in front, which both ways must
    // treat the same.
    for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
        auto file = directory.writeFile("large.json", mark + report);
        CoverageInfoRetriever whole(true);
        QuorvaneCompactCoverageReportParser().parseCoverageReport(
            halvenot::lib::commons::string::StringUtils::bytesToString(
                halvenot::lib::commons::filesystem::FileSystemUtils::readFileBinary(file)),
            whole);
        CoverageInfoRetriever pieces(true);
        QuorvaneCompactCoverageReportParser().parseCoverageReportFile(file, pieces);
        EXPECT_EQ(describe(pieces), describe(whole));
    }
}

}  // namespace
