#include "formats/compact/QuorvaneCompactCoverageReportParser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "formats/ReportParserException.hpp"
#include "formats/common/ReportFilePieces.hpp"
#include "formats/compact/CompactRegistryDescription.hpp"
#include "foundation/errors/AssertionError.hpp"
#include "foundation/io/FileSystemUtils.hpp"
#include "foundation/text/StringUtils.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::foundation::errors::AssertionError;
using quorvane::formats::ReportParserException;
using quorvane::formats::compact::QuorvaneCompactCoverageReportParser;
using quorvane::formats::common::ReportFilePieces;
using quorvane::tests::support::TemporaryDirectory;

using quorvane::formats::testing::describeCompactRegistry;

std::string parsed(std::string_view report) {
    CoverageInfoRetriever retriever(true);
    QuorvaneCompactCoverageReportParser().parseCoverageReport(report, retriever);
    return describeCompactRegistry(retriever);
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

TEST(QuorvaneCompactCoverageReportParserTest, RefusesWhatNoWrittenReportLacks) {
    struct Case {
        std::string_view report;
        const char* message;
    };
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
    for (const auto& c : cases) {
        CoverageInfoRetriever retriever(true);
        try {
            QuorvaneCompactCoverageReportParser().parseCoverageReport(c.report, retriever);
            ADD_FAILURE() << "no failure for " << c.report;
        } catch (const ReportParserException& failure) {
            EXPECT_EQ(failure.toString().substr(0, std::string_view(c.message).size()), c.message) << c.report;
        }
        // what came before the faulty entry stays applied
        EXPECT_EQ(describeCompactRegistry(retriever), std::string(c.report).find("\"A\"") != std::string::npos ? "A:1|||" : "");
    }
    CoverageInfoRetriever retriever(true);
    EXPECT_THROW(QuorvaneCompactCoverageReportParser().parseCoverageReport(
                     R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1;2"}]})", retriever),
                 AssertionError);
}

/** The registry the read leaves, followed by the failure's text form when it throws. */
template <class Read>
std::string outcome(Read&& read) {
    CoverageInfoRetriever retriever(true);
    try {
        read(retriever);
    } catch (const quorvane::foundation::errors::Throwable& failure) {
        return describeCompactRegistry(retriever) + " failed: " + failure.toString();
    }
    return describeCompactRegistry(retriever);
}

// A file large enough to be read in pieces (on several threads where it has the written shape)
// gives what its whole text gives, the exact failure of a faulty entry included.
TEST(QuorvaneCompactCoverageReportParserTest, LargeFileReadInPiecesGivesTheSameAsItsText) {
    std::string entries;
    for (int entry = 0; entries.size() < ReportFilePieces::PIECEWISE_THRESHOLD + (1 << 20); ++entry) {
        entries.append(entry == 0 ? "" : ",").append("{\"filePath\":\"src/\xC3\xA9").append(std::to_string(entry % 3000));
        entries.append(entry % 5 == 0 ? "\xFF" : "").append("\",\"fullyCoveredLines\":\"");
        entries.append(std::to_string(entry % 40 + 1)).append("-").append(std::to_string(entry % 40 + 30));
        entries.append("\",\"uncoveredLines\":\"").append(std::to_string(entry % 70 + 1)).append("\"");
        if (entry % 7 == 0) {
            entries.append(",\"coverageProbes\":[{\"type\":\"statement\",\"line\":").append(std::to_string(entry % 11));
            entries.append(",\"executionCount\":1}]");
        }
        entries.append("}");
    }
    const std::string reports[] = {
        "{\"version\":1,\"coverage\":[" + entries + "]}",
        // not followed on several threads: read again as a whole
        "{\"coverage\":[" + entries + "]/* done */}",
        "{\"coverage\":[" + entries + ",{\"filePath\":\"late\",\"fullyCoveredLines\":\"1\"},null]}",
        "{\"coverage\":[" + entries + ",{\"filePath\":\"late\",\"fullyCoveredLines\":\"1-x\"}]}",
    };
    TemporaryDirectory directory;
    for (const std::string& report : reports) {
        for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
            auto file = directory.writeFile("large.json", mark + report);
            std::string whole = outcome([&](CoverageInfoRetriever& retriever) {
                QuorvaneCompactCoverageReportParser().parseCoverageReport(
                    quorvane::foundation::text::StringUtils::bytesToString(
                        quorvane::foundation::io::FileSystemUtils::readFileBinary(file)),
                    retriever);
            });
            std::string pieces = outcome([&](CoverageInfoRetriever& retriever) {
                QuorvaneCompactCoverageReportParser().parseCoverageReportFile(file, retriever);
            });
            EXPECT_TRUE(pieces == whole) << report.substr(report.size() - 60) << "\n" << pieces.substr(pieces.size() - 300)
                                         << "\n" << whole.substr(whole.size() - 300);
        }
    }
}

}  // namespace
