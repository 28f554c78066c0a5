#include "formats/vs/LookupBasedCoverageCreator.hpp"

#include <gtest/gtest.h>

#include "foundation/errors/Exceptions.hpp"
#include "support/LogCapture.hpp"

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::ELineCoverage;
using quorvane::formats::vs::LookupBasedCoverageCreator;
using quorvane::foundation::errors::IndexOutOfBoundsException;
using quorvane::tests::support::LogCapture;

std::string coverageOf(CoverageInfoRetriever& retriever, const std::string& path) {
    auto* info = retriever.getAllLineCoverage().find(path);
    if (info == nullptr) {
        return "absent";
    }
    return "full[" + info->getFullyCoveredLines().toString() + "] partial[" + info->getPartiallyCoveredLines().toString() +
           "] none[" + info->getUncoveredLines().toString() + "]";
}

TEST(LookupBasedCoverageCreatorTest, MergesRangesPerIdIntoThePathsOfTheIds) {
    CoverageInfoRetriever retriever;
    retriever.getOrCreateLineCoverageInfo("c.cs").addLineCoverage(10, ELineCoverage::FULLY_COVERED);
    LookupBasedCoverageCreator creator(retriever);
    creator.addLineCoverage(7, 1, 3, ELineCoverage::FULLY_COVERED);
    creator.addLineCoverage(7, 3, 5, ELineCoverage::NOT_COVERED);  // before its mapping
    creator.storeFileMapping(7, "a.cs");
    creator.storeFileMapping(1, "b.cs");
    creator.storeFileMapping(2, "b.cs");
    creator.addLineCoverage(1, 1, 2, ELineCoverage::PARTIALLY_COVERED);
    creator.addLineCoverage(2, 2, 3, ELineCoverage::FULLY_COVERED);
    creator.storeFileMapping(3, "c.cs");
    creator.addLineCoverage(3, 10, 11, ELineCoverage::PARTIALLY_COVERED);
    creator.storeFileMapping(4, "empty.cs");
    creator.addLineCoverage(4, 5, 4, ELineCoverage::FULLY_COVERED);
    creator.storeFileMapping(5, "unused.cs");
    creator.storeCoverageInfo();

    EXPECT_EQ(coverageOf(retriever, "a.cs"), "full[1,2,3] partial[] none[4,5]");
    EXPECT_EQ(coverageOf(retriever, "b.cs"), "full[2,3] partial[1] none[]");
    EXPECT_EQ(coverageOf(retriever, "c.cs"), "full[10] partial[11] none[]");
    EXPECT_EQ(coverageOf(retriever, "empty.cs"), "full[] partial[] none[]");
    EXPECT_EQ(coverageOf(retriever, "unused.cs"), "absent");

    // A transfer forgets ids and paths: a second one changes nothing.
    creator.storeCoverageInfo();
    EXPECT_EQ(coverageOf(retriever, "a.cs"), "full[1,2,3] partial[] none[4,5]");
}

TEST(LookupBasedCoverageCreatorTest, DropsCoverageOfIdsWithoutPathWithAnError) {
    LogCapture log("halvenot.engine.sourcecode.coverage.dotnet.LookupBasedCoverageCreator");
    CoverageInfoRetriever retriever;
    LookupBasedCoverageCreator creator(retriever);
    creator.storeFileMapping(3, "c.cs");
    creator.storeCoverageInfo();
    creator.addLineCoverage(9, 1, 1, ELineCoverage::FULLY_COVERED);
    creator.addLineCoverage(3, 1, 1, ELineCoverage::FULLY_COVERED);  // its mapping was forgotten
    creator.storeFileMapping(8, std::nullopt);
    creator.addLineCoverage(8, 1, 1, ELineCoverage::FULLY_COVERED);
    creator.storeCoverageInfo();

    EXPECT_TRUE(retriever.getAllLineCoverage().empty());
    EXPECT_EQ(log.text(),
              "error No source file with the ID '9' found\n"
              "error No source file with the ID '3' found\n"
              "error No source file with the ID '8' found\n");
}

TEST(LookupBasedCoverageCreatorTest, OverwriteSetsTheStateAndNegativeLinesAreRefused) {
    CoverageInfoRetriever retriever;
    LookupBasedCoverageCreator creator(retriever);
    creator.storeFileMapping(1, "a.cs");
    creator.addLineCoverage(1, 1, 4, ELineCoverage::FULLY_COVERED);
    creator.addLineCoverage(1, 2, 3, ELineCoverage::NOT_COVERED, true);
    creator.addLineCoverage(1, 0, 6, ELineCoverage::NOT_COVERED);
    creator.storeCoverageInfo();
    auto* info = retriever.getAllLineCoverage().find("a.cs");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getFullyCoveredLines().toString(), "1,4");
    EXPECT_EQ(info->getUncoveredLines().toString(), "0,2,3,5,6");

    try {
        creator.addLineCoverage(1, -2, 3, ELineCoverage::FULLY_COVERED);
        FAIL() << "no exception";
    } catch (const IndexOutOfBoundsException& e) {
        EXPECT_EQ(e.getMessage(), "bitIndex < 0: -2");
    }
}

}  // namespace
