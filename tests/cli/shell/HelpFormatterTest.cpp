#include "cli/shell/HelpFormatter.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/shell/RootCommand.hpp"

namespace {

using quorvane::cli::shell::RootCommand;
using quorvane::cli::shell::HelpFormatter;
using Lines = std::vector<std::string>;

TEST(HelpFormatterTest, WrapBreaksAtBlanksAndKeepsLeadingBlanksOfEachLine) {
    struct Case {
        std::string text;
        std::size_t width;
        Lines lines;
    };
    for (const Case& c : {
             Case{"", 10, {""}},
             Case{"one two three", 7, {"one two", "three"}},
             Case{"one  two", 20, {"one two"}},
             Case{"first\n second line", 8, {"first", " second", "line"}},
             Case{"averyveryverylongword x", 5, {"averyveryverylongword", "x"}},
             // Widths count characters, not bytes.
             Case{"you\xE2\x80\x99" "d like", 8, {"you\xE2\x80\x99" "d", "like"}},
         }) {
        EXPECT_EQ(HelpFormatter::wrap(c.text, c.width), c.lines) << c.text;
    }
}

TEST(HelpFormatterTest, UsageFollowsTheGivenWidth) {
    RootCommand rootCommand;
    std::ostringstream out;
    auto commandLine = rootCommand.createCommandLine(out, out);
    const CLI::App& root = commandLine->root().app();
    for (std::size_t width : {40, 60, 120}) {
        std::string usage = commandLine->getUsageMessage(root, width);
        std::istringstream lines(usage);
        for (std::string line; std::getline(lines, line);) {
            // The one word that is longer than the narrowest width may stand alone.
            if (line.find("https://") == std::string::npos) {
                EXPECT_LE(line.size(), width) << line;
            }
        }
        EXPECT_THAT(usage, testing::HasSubstr("\nCommands:\n  coverage"));
    }
    EXPECT_EQ(HelpFormatter::widthFor(out), HelpFormatter::DEFAULT_WIDTH);
}

}  // namespace
