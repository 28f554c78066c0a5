#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/lines/CompactLines.hpp"
#include "foundation/lines/LineRangeStringParser.hpp"

namespace {

using quorvane::foundation::lines::CompactLines;
using quorvane::foundation::errors::IndexOutOfBoundsException;
using quorvane::foundation::lines::LineRangeStringParser;

constexpr int TOP = CompactLines::MAX_LINE;

struct Sample {
    const char* name;
    const char* text;
    bool shrinks;  // whether the dense form takes fewer bytes
};

// Sets of the kinds the reports hold, and the edges of the dense form.
const std::vector<Sample> SAMPLES = {
    {"empty", "", false},
    {"line 0", "0,3", true},  // "0" alone reads as no line
    {"one word", "5,7,9-20", true},
    {"the largest line", "2147483647", true},
    {"the top of the line space", "2147483500-2147483647", true},
    {"a file", "1-3,10-20,64,100-130,500-520,700-715,790", true},
    {"word and page borders", "63,64,127,128,511,512,1023,1024", true},
    {"a huge span", "3,2000000000", false},
    {"a run of full pages", "0-5119", false},
    {"pages with empty pages between", "5,2000", false},
};

CompactLines paged(const char* text) {
    return LineRangeStringParser().parse(text);
}

CompactLines dense(const char* text) {
    CompactLines lines = paged(text);
    lines.shrinkToFit();
    return lines;
}

std::string runsOf(const CompactLines& lines) {
    std::string text;
    lines.forEachRun([&](int first, int last) {
        text += text.empty() ? "" : ",";
        text += first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
    });
    return text;
}

/** Every read-only view of a set, probed at the borders that matter. */
std::string viewsOf(const CompactLines& lines) {
    std::string text = runsOf(lines);
    text += " | ";
    text += lines.toString().substr(0, 200);
    text += lines.isEmpty() ? " | empty, size " : " | size ";
    text += std::to_string(lines.size());
    text += ", pages ";
    text += std::to_string(lines.pageCount());
    for (int probe : {0, 1, 4, 5, 21, 62, 63, 64, 65, 127, 128, 511, 512, 513, 789, 790, 791, 1999, 2000, 5119, 5120,
                      1999999999, 2000000000, 2147483499, 2147483500, TOP - 1, TOP}) {
        text += ' ';
        text += std::to_string(probe);
        text += lines.contains(probe) ? '+' : '-';
        text += std::to_string(lines.nextLine(probe));
    }
    auto iterator = lines.iterator();
    for (int steps = 0; steps < 3 && iterator.hasNext(); ++steps) {
        text += ' ';
        text += std::to_string(iterator.next());
    }
    return text;
}

TEST(CompactLinesDenseTest, ShrinkingChangesNoViewAndOnlySmallSetsGetSmaller) {
    for (const Sample& sample : SAMPLES) {
        CompactLines original = paged(sample.text);
        CompactLines shrunk = dense(sample.text);
        EXPECT_EQ(viewsOf(shrunk), viewsOf(original)) << sample.name;
        EXPECT_EQ(runsOf(shrunk), runsOf(original.copy())) << sample.name;
        EXPECT_EQ(viewsOf(shrunk.copy()), viewsOf(original)) << sample.name;
        EXPECT_EQ(shrunk.storageBytes() < original.storageBytes(), sample.shrinks) << sample.name;
        EXPECT_EQ(shrunk.copy().storageBytes(), shrunk.storageBytes()) << sample.name << ": a copy stays dense";
        std::size_t bytes = shrunk.storageBytes();
        shrunk.shrinkToFit();
        EXPECT_EQ(shrunk.storageBytes(), bytes) << sample.name;
    }
    // Lines added out of order wait before they are settled; shrinking settles them first.
    CompactLines unordered;
    for (int line : {700, 5, 300, 64, 1}) {
        unordered.add(line);
    }
    unordered.shrinkToFit();
    EXPECT_EQ(runsOf(unordered), "1,5,64,300,700");
}

using Build = std::function<CompactLines(const char*)>;

// Unions and differences in every mix of forms give what the paged sets give, and the
// other side is left as it was.
TEST(CompactLinesDenseTest, UnionsAndDifferencesAgreeInEveryMixOfForms) {
    const std::vector<std::pair<const char*, Build>> forms = {{"paged", paged}, {"dense", dense}};
    for (const Sample& left : SAMPLES) {
        for (const Sample& right : SAMPLES) {
            CompactLines expectedUnion = paged(left.text);
            expectedUnion.addAll(paged(right.text));
            CompactLines expectedDifference = paged(left.text);
            expectedDifference.removeAll(paged(right.text));
            for (const auto& [leftForm, buildLeft] : forms) {
                for (const auto& [rightForm, buildRight] : forms) {
                    std::string name = std::string(left.name) + " (" + leftForm + ") with " + right.name + " (" +
                                       rightForm + ")";
                    const CompactLines other = buildRight(right.text);
                    CompactLines united = buildLeft(left.text);
                    united.addAll(other);
                    EXPECT_EQ(viewsOf(united), viewsOf(expectedUnion)) << name;
                    CompactLines reduced = buildLeft(left.text);
                    reduced.removeAll(other);
                    EXPECT_EQ(viewsOf(reduced), viewsOf(expectedDifference)) << name;
                    EXPECT_EQ(runsOf(other), runsOf(paged(right.text))) << name;
                }
            }
        }
        CompactLines self = dense(left.text);
        self.addAll(self);
        EXPECT_EQ(runsOf(self), runsOf(paged(left.text))) << left.name;
        self.removeAll(self);
        EXPECT_TRUE(self.isEmpty()) << left.name;
    }
}

// The registry's merge into an empty entry: differences between dense sets keep them dense.
TEST(CompactLinesDenseTest, DifferencesBetweenDenseSetsStayDense) {
    CompactLines partial = dense("1-40,100-130");
    std::size_t bytes = partial.storageBytes();
    partial.removeAll(dense("10-20,120-200"));
    EXPECT_EQ(runsOf(partial), "1-9,21-40,100-119");
    EXPECT_EQ(partial.storageBytes(), bytes);
    partial.removeAll(paged("0-5119"));
    EXPECT_TRUE(partial.isEmpty());
    EXPECT_EQ(partial.storageBytes(), 0U);
    EXPECT_EQ(partial.pageCount(), 0U);

    CompactLines nearby = dense("1-40");
    nearby.addAll(dense("60-70,130"));
    EXPECT_EQ(runsOf(nearby), "1-40,60-70,130");
    EXPECT_LT(nearby.storageBytes(), paged("1-40,60-70,130").storageBytes());
}

struct Change {
    const char* name;
    std::function<void(CompactLines&)> apply;
};

// Changes after shrinking, each on a dense set and on its paged twin.
TEST(CompactLinesDenseTest, ChangesAfterShrinkingAgreeWithThePagedSet) {
    const std::vector<Change> changes = {
        {"add inside", [](CompactLines& s) { s.add(4); }},
        {"add far away", [](CompactLines& s) { s.add(TOP); }},
        {"remove", [](CompactLines& s) { s.remove(10); }},
        {"remove every line", [](CompactLines& s) { for (int line : std::vector<int>(s.begin(), s.end())) s.remove(line); }},
        {"add a range", [](CompactLines& s) { s.addRange(30, 100000); }},
        {"add an empty range", [](CompactLines& s) { s.addRange(30, 29); }},
        {"move away", [](CompactLines& s) { CompactLines taken = std::move(s); s = std::move(taken); }},
    };
    for (const Sample& sample : SAMPLES) {
        for (const Change& change : changes) {
            CompactLines expected = paged(sample.text);
            CompactLines lines = dense(sample.text);
            change.apply(expected);
            change.apply(lines);
            EXPECT_EQ(viewsOf(lines), viewsOf(expected)) << sample.name << ": " << change.name;
        }
    }
}

// Random work on sets of a file's size, shrunk now and then, against a plain ordered set.
TEST(CompactLinesDenseTest, AgreesWithAnOrderedSetWhileShrunkAndChanged) {
    std::mt19937 random(3);
    auto pick = [&](int limit) { return std::uniform_int_distribution<int>(0, limit)(random); };
    auto randomSet = [&](std::set<int>& expected) {
        CompactLines lines;
        int start = pick(3) == 0 ? pick(1000000) : 0;
        for (int count = pick(40); count > 0; --count) {
            int first = start + pick(1200);
            int last = first + pick(12);
            lines.addRange(first, last);
            for (int line = first; line <= last; ++line) {
                expected.insert(line);
            }
        }
        if (pick(1) == 0) {
            lines.shrinkToFit();
        }
        return lines;
    };
    std::set<int> expected;
    CompactLines lines = randomSet(expected);
    for (int round = 0; round < 3000; ++round) {
        int action = pick(5);
        int line = pick(1300);
        if (action == 0) {
            lines.add(line);
            expected.insert(line);
        } else if (action == 1) {
            lines.remove(line);
            expected.erase(line);
        } else if (action == 2) {
            lines.shrinkToFit();
        } else {
            std::set<int> otherLines;
            CompactLines other = randomSet(otherLines);
            if (action == 3) {
                lines.addAll(other);
                expected.insert(otherLines.begin(), otherLines.end());
            } else {
                lines.removeAll(other);
                for (int gone : otherLines) {
                    expected.erase(gone);
                }
            }
        }
        if (round % 10 == 0) {
            ASSERT_EQ(std::vector<int>(lines.begin(), lines.end()), std::vector<int>(expected.begin(), expected.end()))
                << round;
        }
        ASSERT_EQ(lines.size(), static_cast<int>(expected.size())) << round;
        ASSERT_EQ(lines.contains(line), expected.count(line) == 1) << round;
    }
}

TEST(CompactLinesDenseTest, DenseSetsKeepErrorsAndLiveIteration) {
    CompactLines lines = dense("5,7,600");
    auto messageOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const IndexOutOfBoundsException& error) {
            return error.getMessage().value_or("");
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf([&] { (void)lines.contains(-1); }), "bitIndex < 0: -1");
    EXPECT_EQ(messageOf([&] { lines.add(-3); }), "bitIndex < 0: -3");
    EXPECT_EQ(messageOf([&] { lines.addRange(9, 7); }), "fromIndex: 9 > toIndex: 8");
    EXPECT_EQ(lines.toString(), "5,7,600");

    std::vector<int> walked;
    for (int line : lines) {
        walked.push_back(line);
        if (line == 5) {
            lines.add(6);  // ahead of the walk: visited
            lines.remove(600);
            lines.add(2);  // behind it: not visited
        }
    }
    EXPECT_EQ(walked, (std::vector<int>{5, 6, 7}));
}

}  // namespace
