#include "model/CoverageInfoRetriever.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvane::model {
namespace {

TEST(CoverageInfoRetrieverTest, HandsOutOneStableObjectPerExactPath) {
    CoverageInfoRetriever retriever(true);
    EXPECT_TRUE(retriever.getAllLineCoverage().empty());
    LineCoverageInfo& first = retriever.getOrCreateLineCoverageInfo("src/a.c");
    first.addLineCoverage(3, ELineCoverage::FULLY_COVERED);
    for (int i = 0; i < 1000; ++i) {
        retriever.getOrCreateLineCoverageInfo("file" + std::to_string(i));
    }
    EXPECT_EQ(&retriever.getOrCreateLineCoverageInfo("src/a.c"), &first);
    EXPECT_TRUE(retriever.getOrCreateLineCoverageInfo("src/a.c").getFullyCoveredLines().contains(3));
    EXPECT_NE(&retriever.getOrCreateLineCoverageInfo("src/A.c"), &first);

    std::vector<std::string> order;
    for (const auto& [path, info] : retriever.getAllLineCoverage()) {
        order.emplace_back(path);
    }
    EXPECT_EQ(order.front(), "src/a.c");
    EXPECT_EQ(order[1], "file0");
    EXPECT_EQ(order.back(), "src/A.c");
}

TEST(CoverageInfoRetrieverTest, LineAndProbeTablesAreIndependent) {
    CoverageInfoRetriever retriever;
    retriever.getOrCreateLineCoverageInfo("lines.c");
    retriever.getOrCreateProbeCoverageInfo("probes.c");
    EXPECT_FALSE(retriever.getAllProbeCoverage().contains("lines.c"));
    EXPECT_FALSE(retriever.getAllLineCoverage().contains("probes.c"));
    EXPECT_EQ(retriever.getAllLineCoverage().find("lines.c")->getAllCoverableLines().size(), 0);
}

TEST(ProbeCoverageInfoTest, ProbeListViewAndReplacement) {
    ProbeCoverageInfo info;
    auto view = info.getProbes();
    info.addProbe(std::make_shared<SimpleStatementCoverageProbe>(1, 1));
    ASSERT_EQ(view.size(), 1u);
    EXPECT_THROW(view.add(nullptr), quorvane::foundation::errors::UnsupportedOperationException);

    std::vector<std::shared_ptr<CoverageProbeBase>> replacement = {std::make_shared<SimpleStatementCoverageProbe>(2, 2),
                                                                   std::make_shared<DecisionProbe>(3, 0, 0)};
    info.setProbes(replacement);
    replacement.clear();
    ASSERT_EQ(info.getProbes().size(), 2u);
    EXPECT_EQ(info.getProbes()[0]->getLine(), 2);

    info.setProbes(info.getProbes());
    ASSERT_EQ(info.getProbes().size(), 2u);
    EXPECT_EQ(info.getProbes()[1]->getLine(), 3);
}

}  // namespace
}  // namespace quorvane::model
