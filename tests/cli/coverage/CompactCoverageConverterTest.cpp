#include "cli/coverage/CompactCoverageConverter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "json/JsonMapper.hpp"
#include "model/SimpleStatementCoverageProbe.hpp"
#include "support/Utf16Units.hpp"

namespace {

using quorvane::json::JsonMapper;
using quorvane::json::JsonOptions;
using quorvane::model::CoverageInfoRetriever;
using quorvane::model::ELineCoverage;
using quorvane::model::SimpleStatementCoverageProbe;
using quorvane::cli::coverage::CompactCoverageConverter;
using quorvane::formats::compact::QuorvaneCompactCoverageReport;

std::string linesOrAbsent(const auto& lines) {
    return lines ? lines->toString() : "-";
}

// One "path|fully|partial|uncovered|probe count" per entry; "-" marks an absent member.
std::vector<std::string> describe(const QuorvaneCompactCoverageReport& report) {
    EXPECT_EQ(report.version(), 1);
    std::vector<std::string> entries;
    for (const auto& entry : *report.fileCoverageInfos()) {
        const auto& info = *entry;
        entries.push_back(*info.getFilePath() + "|" + info.getFullyCoveredLines()->toString() + "|" +
                          linesOrAbsent(info.getPartiallyCoveredLines()) + "|" +
                          linesOrAbsent(info.getUncoveredLines()) + "|" +
                          (info.getCoverageProbes() ? std::to_string(info.getCoverageProbes()->size()) : "-"));
    }
    return entries;
}

class CompactCoverageConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& mixed = retriever_.getOrCreateLineCoverageInfo("mixed");
        mixed.addLineCoverage(1, ELineCoverage::FULLY_COVERED);
        mixed.addLineCoverage(2, ELineCoverage::PARTIALLY_COVERED);
        mixed.addLineCoverage(3, ELineCoverage::NOT_COVERED);
        retriever_.getOrCreateLineCoverageInfo("uncovered").addLineCoverage(4, ELineCoverage::NOT_COVERED);
        retriever_.getOrCreateLineCoverageInfo("partial").addLineCoverage(5, ELineCoverage::PARTIALLY_COVERED);
        retriever_.getOrCreateLineCoverageInfo("known");
        retriever_.getOrCreateProbeCoverageInfo("probed").addProbe(std::make_shared<SimpleStatementCoverageProbe>(7, 2));
        retriever_.getOrCreateProbeCoverageInfo("empty probes");
        retriever_.getOrCreateLineCoverageInfo("covered").addLineCoverage(8, ELineCoverage::FULLY_COVERED);
        retriever_.getOrCreateProbeCoverageInfo("covered").addProbe(std::make_shared<SimpleStatementCoverageProbe>(8, 1));
    }

    CoverageInfoRetriever retriever_{true};
};

TEST_F(CompactCoverageConverterTest, WithoutUncoveredLinesKeepsOnlyPathsWithCoverage) {
    EXPECT_EQ(describe(CompactCoverageConverter::convertToCompactReport(std::move(retriever_), false)),
              (std::vector<std::string>{"covered|8|-|-|1", "mixed|1|2|-|-", "partial||5|-|-", "probed||-|-|1"}));
}

TEST_F(CompactCoverageConverterTest, WithUncoveredLinesKeepsEveryPath) {
    EXPECT_EQ(describe(CompactCoverageConverter::convertToCompactReport(std::move(retriever_), true)),
              (std::vector<std::string>{"covered|8|-|-|1", "empty probes||-|-|-", "known||-|-|-", "mixed|1|2|3|-",
                                        "partial||5|-|-", "probed||-|-|1", "uncovered||-|4|-"}));
}

// Upper-case ASCII before lower-case; a character beyond the basic plane sorts by its
// UTF-16 surrogates, before U+FF21, although its UTF-8 bytes are larger.
TEST(CompactCoverageConverterOrderTest, SortsPathsByUtf16CodeUnits) {
    CoverageInfoRetriever retriever(true);
    for (const char* path : {"b", "B", "a", "\xEF\xBC\xA1", "\xF0\x9F\x98\x80", "a/b", "a-b"}) {
        retriever.getOrCreateLineCoverageInfo(path).addLineCoverage(1, ELineCoverage::FULLY_COVERED);
    }
    std::vector<std::string> paths;
    auto report = CompactCoverageConverter::convertToCompactReport(std::move(retriever), false);
    for (const auto& info : *report.fileCoverageInfos()) {
        paths.push_back(*info->getFilePath());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"B", "a", "a-b", "a/b", "b", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"}));
}

// Many paths with long shared prefixes, so that the sort works through several rounds
// of packed bytes: texts that end inside a round, prefixes of one another, a NUL byte,
// and characters of the upper basic plane against supplementary ones at every offset.
// The larger count is sorted on several threads, in ranges split at sampled paths.
TEST(CompactCoverageConverterOrderTest, ManyPathsWithLongCommonPrefixesSortByUtf16CodeUnits) {
    const std::vector<std::string> pieces = {"", "a", "B", "src/module_0", "/", "x", std::string(1, '\0'),
                                             "\xEF\xBC\xA1", "\xEE\x80\x80", "\xF0\x9F\x98\x80", "\xC3\xA9", "Source0001.cpp"};
    for (std::size_t count : {2000, 40000}) {
        std::mt19937 random(7);
        std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
        std::vector<std::string> paths;
        std::set<std::string> seen;
        while (paths.size() < count) {
            std::string path = "src/module_0/component_";
            for (int k = 0, parts = static_cast<int>(random() % (count > 2000 ? 9 : 6)); k < parts; ++k) {
                path += pieces[pick(random)];
            }
            if (seen.insert(path).second) {
                paths.push_back(path);
            }
        }
        CoverageInfoRetriever retriever(true);
        for (const std::string& path : paths) {
            retriever.getOrCreateLineCoverageInfo(path).addLineCoverage(1, ELineCoverage::FULLY_COVERED);
        }
        auto report = CompactCoverageConverter::convertToCompactReport(std::move(retriever), false);
        std::vector<std::string> sorted;
        for (const auto& info : *report.fileCoverageInfos()) {
            sorted.push_back(*info->getFilePath());
        }
        std::sort(paths.begin(), paths.end(), [](const std::string& left, const std::string& right) {
            return quorvane::tests::support::utf16Units(left) < quorvane::tests::support::utf16Units(right);
        });
        EXPECT_EQ(sorted, paths) << count;
    }
}

// Paths that share a prefix of a megabyte take one round of the sort per few bytes of it:
// the rounds must not pile up on the call stack.
TEST(CompactCoverageConverterOrderTest, PathsSharingAHugePrefixSort) {
    const std::string prefix(std::size_t{1} << 20, 'p');
    std::vector<std::string> paths;
    CoverageInfoRetriever retriever(true);
    for (int i = 16; i >= 0; --i) {
        paths.push_back(prefix + std::string(1, static_cast<char>('a' + i)));
        retriever.getOrCreateLineCoverageInfo(paths.back()).addLineCoverage(1, ELineCoverage::FULLY_COVERED);
    }
    auto report = CompactCoverageConverter::convertToCompactReport(std::move(retriever), false);
    std::vector<std::string> sorted;
    for (const auto& info : *report.fileCoverageInfos()) {
        sorted.push_back(*info->getFilePath());
    }
    std::reverse(paths.begin(), paths.end());
    EXPECT_EQ(sorted, paths);
}

// The streamed report is written in batches on worker threads: across batch boundaries,
// with and without uncovered lines, it must read exactly as the report made whole, and
// the registry must hold its line sets again afterwards.
TEST(CompactCoverageConverterStreamTest, WritesTheSameTextAsTheWholeReport) {
    auto fill = [](CoverageInfoRetriever& retriever, int paths) {
        for (int i = 0; i < paths; ++i) {
            std::string path = "src/m" + std::to_string(i % 13) + "/F\"" + std::to_string(i) + ".cpp";
            auto& lines = retriever.getOrCreateLineCoverageInfo(path);
            for (int line = 1 + i % 5; line < 40 + i % 300; line += 1 + i % 4) {
                lines.addLineCoverage(line, i % 7 == 0   ? ELineCoverage::NOT_COVERED
                                            : line % 3 == 0 ? ELineCoverage::PARTIALLY_COVERED
                                                            : ELineCoverage::FULLY_COVERED);
            }
            if (i % 11 == 0) {
                retriever.getOrCreateProbeCoverageInfo(i % 22 == 0 ? path : "probes/" + std::to_string(i))
                    .addProbe(std::make_shared<SimpleStatementCoverageProbe>(i, 1));
            }
        }
    };
    const JsonMapper mapper(JsonOptions::reportWriter());
    for (int paths : {0, 1, 2600}) {
        for (bool includeUncoveredLines : {false, true}) {
            CoverageInfoRetriever whole(true);
            fill(whole, paths);
            std::string expected = mapper.writeValueAsString(
                CompactCoverageConverter::convertToCompactReport(std::move(whole), includeUncoveredLines));

            CoverageInfoRetriever streamed(true);
            fill(streamed, paths);
            std::string text =
                mapper.writeValueAsString(CompactCoverageConverter::streamCompactReport(streamed, includeUncoveredLines));
            EXPECT_EQ(text, expected) << paths << " paths, uncovered " << includeUncoveredLines;
            EXPECT_EQ(mapper.writeValueAsString(
                          CompactCoverageConverter::streamCompactReport(streamed, includeUncoveredLines)),
                      expected);
        }
    }
}

}  // namespace
