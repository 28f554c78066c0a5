// Every input that ever found a fault (fuzz/regressions/<target>/), and the hand-made
// seeds (fuzz/seeds/<target>/), through the entry its fuzz target calls. An entry stops
// the process on a finding, so a fault that comes back fails this test.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzEntries.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& fuzzFolder() {
    static const fs::path folder = fs::path(QUORVANE_SOURCE_DIR) / "fuzz";
    return folder;
}

/** The target names of fuzz/targets.txt, in order. */
std::vector<std::string> listedTargets() {
    std::ifstream list(fuzzFolder() / "targets.txt");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(list, line)) {
        std::string name = line.substr(0, line.find(' '));
        if (!name.empty() && name.front() != '#') {
            names.push_back(name);
        }
    }
    return names;
}

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> inputs;
    for (const char* kind : {"regressions", "seeds"}) {
        fs::path folder = fuzzFolder() / kind / target;
        if (!fs::is_directory(folder)) {
            continue;
        }
        for (const auto& file : fs::directory_iterator(folder)) {
            if (file.is_regular_file() && file.path().filename().string().front() != '.') {
                inputs.push_back(file.path());
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzTargetsTest, EveryListedTargetHasAnEntryAndARegressionFolder) {
    std::vector<std::string> names = listedTargets();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_NE(quorvane::fuzz::findFuzzEntry(name), nullptr) << name;
        EXPECT_TRUE(fs::is_directory(fuzzFolder() / "regressions" / name)) << name;
    }
    EXPECT_EQ(names.size(), quorvane::fuzz::fuzzEntries().size());
}

class FuzzRegressionTest : public testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressionTest, KnownInputsEndWithoutAFault) {
    const quorvane::fuzz::FuzzEntry* entry = quorvane::fuzz::findFuzzEntry(GetParam());
    ASSERT_NE(entry, nullptr);
    for (const fs::path& input : inputsOf(GetParam())) {
        SCOPED_TRACE(input.string());
        entry->run(bytesOf(input));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, testing::ValuesIn(listedTargets()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
