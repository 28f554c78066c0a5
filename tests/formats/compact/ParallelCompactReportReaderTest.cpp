#include "formats/compact/ParallelCompactReportReader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/compact/CompactRegistryDescription.hpp"
#include "formats/compact/QuorvaneCompactCoverageReportParser.hpp"
#include "support/TextInPieces.hpp"

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::formats::compact::ParallelCompactReportReader;
using quorvane::formats::compact::QuorvaneCompactCoverageReportParser;
using quorvane::formats::testing::describeCompactRegistry;

using quorvane::tests::support::CUTTINGS;
using quorvane::tests::support::Cutting;

/** Runs the parallel read over the text, handed over `pieceBytes` at a time. */
bool readInParallel(std::string_view report, const Cutting& cutting, CoverageInfoRetriever& retriever) {
    return ParallelCompactReportReader::tryReadAndApply(quorvane::tests::support::textInPieces(report, cutting.pieceBytes),
                                                        retriever, cutting.workers, cutting.batchBytes);
}

/** The registry the whole read leaves, or "failed" after the failure's message when it throws. */
std::string readWhole(std::string_view report, CoverageInfoRetriever& retriever) {
    try {
        QuorvaneCompactCoverageReportParser().parseCoverageReport(report, retriever);
    } catch (const std::exception& failure) {
        return describeCompactRegistry(retriever) + " failed: " + failure.what();
    }
    return describeCompactRegistry(retriever);
}

std::string readWhole(std::string_view report) {
    CoverageInfoRetriever retriever(true);
    return readWhole(report, retriever);
}

// Documents of the written shape, in every variation the whole read accepts, give what it gives.
TEST(ParallelCompactReportReaderTest, FollowedDocumentsGiveWhatTheWholeReadGives) {
    const std::string_view reports[] = {
        R"({"version":1,"coverage":[]})",
        R"({"coverage":[{"filePath":"A","fullyCoveredLines":"1-3","partiallyCoveredLines":"3-5","uncoveredLines":"4-9"}]})",
        // merges, probes replaced by a later entry of the path, several lists, members in any order
        R"( { "coverage" : [ {"filePath":"A","fullyCoveredLines":"1","coverageProbes":[{"type":"statement","line":1,)"
        R"("executionCount":1}]} , {"filePath":"B","fullyCoveredLines":"7"},)"
        "\n\t\r"
        R"({"filePath":"A","fullyCoveredLines":"2","coverageProbes":[{"type":"decision","line":2,)"
        R"("trueExecutionCount":1,"falseExecutionCount":0}]} ] , "version" : null, "coverage":[{"filePath":"B",)"
        R"("fullyCoveredLines":"","uncoveredLines":"7-8"}]} trailing text is never read)",
        // strings whose text looks like structure, escapes, relaxed syntax inside entries
        R"({"version":-3,"coverage":[{"filePath":"a\"}],{[\\","fullyCoveredLines":"1"},)"
        R"({filePath:'b"}]\'{',fullyCoveredLines:'2-4',"other":{"x":[[{}],"]"]}}]})",
        R"({"version":0,"coverage":[{"filePath":"\u00e9\ud83d\ude00","fullyCoveredLines":"5"}]})",
    };
    for (std::string_view report : reports) {
        for (const Cutting& cutting : CUTTINGS) {
            CoverageInfoRetriever retriever(true);
            EXPECT_TRUE(readInParallel(report, cutting, retriever)) << report << " in pieces of " << cutting.pieceBytes;
            EXPECT_EQ(describeCompactRegistry(retriever), readWhole(report))
                << report << " in pieces of " << cutting.pieceBytes;
        }
    }
}

// What the scanner does not follow, or what fails on the way, is left to the whole read: that
// read after the parallel one leaves what the whole read alone leaves, failure included.
TEST(ParallelCompactReportReaderTest, AnythingElseIsLeftToTheWholeRead) {
    const std::string_view entry = R"({"filePath":"A","fullyCoveredLines":"1-2","coverageProbes":[{"type":"statement","line":1,"executionCount":1}]},)";
    const std::string_view reports[] = {
        "",
        "[]",
        "null",
        R"({})",
        R"({"version":1})",
        R"({"coverage":null})",
        R"({"coverage":[{"filePath":"B","fullyCoveredLines":"3"})",  // cut short
        R"({"coverage":[{"filePath":"B","fullyCoveredLines":"3"},]})",
        R"({"coverage":[{"filePath":"B","fullyCoveredLines":"3" /* a comment */}]})",
        R"({/* a comment */"coverage":[]})",
        R"({'coverage':[{"filePath":"B","fullyCoveredLines":"3"}]})",
        R"({coverage:[{"filePath":"B","fullyCoveredLines":"3"}]})",
        R"({"cover\u0061ge":[{"filePath":"B","fullyCoveredLines":"3"}]})",
        R"({"unknown":1,"coverage":[{"filePath":"B","fullyCoveredLines":"3"}]})",
        R"({"version":"1","coverage":[]})",
        R"({"version":1.5,"coverage":[]})",
        R"({"version":01,"coverage":[]})",
        R"({"version":1234567890,"coverage":[]})",
        R"({"coverage":[null]})",
        R"({"coverage":[{"fullyCoveredLines":"3"}]})",
        R"({"coverage":[{"filePath":"B"}]})",
        R"({"coverage":[{"filePath":"B","fullyCoveredLines":"3;4"}]})",
        R"({"coverage":[{"filePath":"B","fullyCoveredLines":"3"]]})",
        R"({"coverage":[{"filePath":"B","fullyCoveredLines":"3","x":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]})",
        R"({"coverage":[{"filePath":"B","fullyCoveredLines":"3"}], "coverage":{}})",
    };
    for (std::string_view tail : reports) {
        // The same document with entries ahead of the part that is not followed, where that can be.
        std::string withEntries(tail);
        if (std::size_t list = withEntries.find("\"coverage\":["); list != std::string::npos) {
            withEntries.insert(list + 12, entry);
        }
        for (const std::string& report : {std::string(tail), withEntries}) {
            for (const Cutting& cutting : CUTTINGS) {
                CoverageInfoRetriever retriever(true);
                EXPECT_FALSE(readInParallel(report, cutting, retriever)) << report;
                EXPECT_EQ(readWhole(report, retriever), readWhole(report)) << report;
            }
        }
    }
}

}  // namespace
