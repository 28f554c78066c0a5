#include "foundation/lines/CompactLines.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/lines/LineRangeStringParser.hpp"
#include "foundation/text/StringUtils.hpp"

#include <concepts>
#include <functional>
#include <random>
#include <set>
#include <type_traits>
#include <vector>

namespace {

using quorvane::foundation::lines::CompactLines;
using quorvane::foundation::errors::IndexOutOfBoundsException;
using quorvane::foundation::errors::NoSuchElementException;
using quorvane::foundation::errors::UnsupportedOperationException;
using quorvane::foundation::text::StringUtils;
using testing::ElementsAre;

std::vector<int> linesOf(const CompactLines& lines) {
    return std::vector<int>(lines.begin(), lines.end());
}

template <class Action>
std::string indexErrorOf(Action action) {
    try {
        action();
    } catch (const IndexOutOfBoundsException& error) {
        return error.getMessage().value_or("");
    }
    return "no error";
}

TEST(CompactLinesTest, EmptySet) {
    CompactLines lines;
    EXPECT_EQ(lines.size(), 0);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(lines.toString(), "");
    auto iterator = lines.iterator();
    EXPECT_FALSE(iterator.hasNext());
    EXPECT_THROW(iterator.next(), NoSuchElementException);
}

TEST(CompactLinesTest, AddsInAnyOrderAndIteratesAscending) {
    CompactLines lines{5, 1, 3, 1};
    EXPECT_EQ(lines.toString(), "1,3,5");
    EXPECT_EQ(lines.size(), 3);
    CompactLines zero{0};
    EXPECT_EQ(zero.toString(), "0");
    CompactLines wide{2147483647, 0, 70000, 511, 512};
    EXPECT_THAT(linesOf(wide), ElementsAre(0, 511, 512, 70000, 2147483647));
    wide.remove(512);
    wide.remove(13);
    EXPECT_THAT(linesOf(wide), ElementsAre(0, 511, 70000, 2147483647));
    EXPECT_TRUE(wide.contains(2147483647));
    EXPECT_FALSE(wide.contains(512));
}

TEST(CompactLinesTest, RangesAcrossWordsAndPages) {
    CompactLines lines;
    lines.addRange(5, 7);
    lines.addRange(9, 9);
    lines.addRange(11, 10);
    EXPECT_EQ(lines.toString(), "5,6,7,9");

    CompactLines big;
    big.addRange(60, 1100);
    EXPECT_EQ(big.size(), 1041);
    EXPECT_FALSE(big.contains(59));
    EXPECT_TRUE(big.contains(60));
    EXPECT_TRUE(big.contains(1100));
    EXPECT_FALSE(big.contains(1101));

    CompactLines top;
    top.addRange(2147483640, 2147483647);
    EXPECT_EQ(top.size(), 8);
}

TEST(CompactLinesTest, IndexErrors) {
    CompactLines lines{1};
    EXPECT_EQ(indexErrorOf([&] { lines.add(-1); }), "bitIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.remove(-2); }), "bitIndex < 0: -2");
    EXPECT_EQ(indexErrorOf([&] { (void)lines.contains(-1); }), "bitIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(-1, 3); }), "fromIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(5, 3); }), "fromIndex: 5 > toIndex: 4");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(0, -2); }), "toIndex < 0: -1");
    EXPECT_EQ(indexErrorOf([&] { lines.addRange(-1, -5); }), "fromIndex < 0: -1");  // the start is checked first
    EXPECT_EQ(indexErrorOf([&] { CompactLines bad{3, -4}; }), "bitIndex < 0: -4");
    EXPECT_EQ(lines.toString(), "1");
}

TEST(CompactLinesTest, UnionAndDifference) {
    CompactLines a{1, 2, 3};
    a.removeAll(CompactLines{2, 9});
    EXPECT_EQ(a.toString(), "1,3");

    CompactLines b{1};
    b.addAll(CompactLines{64, 200, 100000});
    EXPECT_THAT(linesOf(b), ElementsAre(1, 64, 200, 100000));

    b.addAll(b);
    EXPECT_EQ(b.size(), 4);
    b.removeAll(b);
    EXPECT_TRUE(b.isEmpty());
}

TEST(CompactLinesTest, IterationIsLive) {
    CompactLines lines{1, 5};
    auto iterator = lines.iterator();
    EXPECT_EQ(iterator.next(), 1);
    lines.add(3);
    EXPECT_EQ(iterator.next(), 3);
    lines.remove(5);
    EXPECT_FALSE(iterator.hasNext());
    lines.add(0);
    EXPECT_FALSE(iterator.hasNext());
    EXPECT_THROW(iterator.remove(), UnsupportedOperationException);
}

TEST(CompactLinesTest, MemoryFollowsLinesPresent) {
    CompactLines lines{2000000000};
    EXPECT_EQ(lines.pageCount(), 1U);
    lines.remove(2000000000);
    EXPECT_EQ(lines.pageCount(), 0U);
    EXPECT_TRUE(lines.isEmpty());
    lines.add(2000000001);  // the emptied page holds a line again
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.toString(), "2000000001");
}

TEST(CompactLinesTest, SetsAreObjectsNotValues) {
    static_assert(!std::equality_comparable<CompactLines>);
    static_assert(!std::is_copy_constructible_v<CompactLines>);
}

TEST(CompactLinesTest, CopyIsIndependent) {
    CompactLines original{1, 2};
    CompactLines copy = original.copy();
    copy.add(3);
    EXPECT_EQ(original.toString(), "1,2");
    EXPECT_EQ(copy.toString(), "1,2,3");
}

}  // namespace

namespace {

// Random work in any order against a plain ordered set: pages created out of order,
// emptied and refilled, unions and differences of every size relation.
TEST(CompactLinesTest, AgreesWithAnOrderedSetUnderRandomWork) {
    std::mt19937 random(7);
    std::set<int> expected;
    CompactLines lines;
    auto pick = [&](int limit) { return std::uniform_int_distribution<int>(0, limit)(random); };
    for (int round = 0; round < 2000; ++round) {
        int limit = round % 3 == 0 ? 2147483647 : 200000;
        int action = pick(9);
        if (action < 4) {
            int line = pick(limit);
            lines.add(line);
            expected.insert(line);
        } else if (action < 6 && !expected.empty()) {
            int line = round % 2 == 0 ? *expected.begin() : pick(limit);
            lines.remove(line);
            expected.erase(line);
        } else if (action == 6) {
            int start = pick(200000);
            int end = start + pick(round % 4 == 0 ? 6000 : 1500);
            lines.addRange(start, end);
            for (int line = start; line <= end; ++line) {
                expected.insert(line);
            }
        } else {
            CompactLines other;
            std::set<int> otherLines;
            int count = pick(1) == 0 ? 5 : 1000;
            for (int i = 0; i < count; ++i) {
                int line = pick(limit);
                other.add(line);
                otherLines.insert(line);
            }
            if (round % 5 == 0) {
                // whole pages on the other side too
                int start = pick(200000);
                other.addRange(start, start + 3000);
                for (int line = start; line <= start + 3000; ++line) {
                    otherLines.insert(line);
                }
            }
            if (action == 7) {
                lines.addAll(other);
                expected.insert(otherLines.begin(), otherLines.end());
            } else {
                lines.removeAll(other);
                for (int line : otherLines) {
                    expected.erase(line);
                }
            }
        }
        if (round % 100 == 0) {
            ASSERT_EQ(lines.size(), static_cast<int>(expected.size())) << round;
            ASSERT_EQ(linesOf(lines), std::vector<int>(expected.begin(), expected.end())) << round;
        }
        ASSERT_EQ(lines.isEmpty(), expected.empty()) << round;
        int probe = pick(limit);
        ASSERT_EQ(lines.contains(probe), expected.count(probe) == 1) << round;
    }
    while (!expected.empty()) {
        lines.remove(*expected.begin());
        expected.erase(expected.begin());
    }
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(lines.pageCount(), 0U);
}

}  // namespace

// Runs found word by word equal the runs of a line-by-line walk, across word and page
// borders and up to the largest line.
TEST(CompactLinesTest, RunsMatchTheLineWalk) {
    CompactLines lines;
    for (int start : {0, 62, 130, 511, 1023, 5000, 70000}) {
        lines.addRange(start, start + start % 97 + 1);
    }
    lines.add(64);
    lines.add(66);
    lines.addRange(2147483600, 2147483647);
    std::string fromWalk;
    int runStart = -1;
    int previous = -2;
    for (int line : lines) {
        if (line != previous + 1) {
            if (runStart >= 0) {
                fromWalk += std::to_string(runStart) + "-" + std::to_string(previous) + ",";
            }
            runStart = line;
        }
        previous = line;
    }
    fromWalk += std::to_string(runStart) + "-" + std::to_string(previous) + ",";
    std::string fromRuns;
    lines.forEachRun([&](int first, int last) { fromRuns += std::to_string(first) + "-" + std::to_string(last) + ","; });
    EXPECT_EQ(fromRuns, fromWalk);
    int runs = 0;
    CompactLines().forEachRun([&](int, int) { ++runs; });
    EXPECT_EQ(runs, 0);
}

namespace {

using quorvane::foundation::lines::LineRangeStringParser;

std::string runsOf(const CompactLines& lines) {
    std::string text;
    lines.forEachRun([&](int first, int last) {
        text += text.empty() ? "" : ",";
        text += first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
    });
    return text;
}

CompactLines parsed(const char* text) {
    return LineRangeStringParser().parse(text);
}

struct RunCase {
    const char* name;
    std::function<void(CompactLines&)> build;
    const char* expected;
};

// Runs of full pages mixed with ordinary pages: every operation sees the same lines as if
// each page were held on its own, whichever side holds the run and in whatever order.
TEST(CompactLinesTest, RunsOfFullPagesBehaveLikePages) {
    const std::vector<RunCase> cases = {
        {"add inside a run", [](CompactLines& s) { s.addRange(0, 5119); s.add(700); s.add(5120); }, "0-5120"},
        {"remove inside, at the start and at the end of a run",
         [](CompactLines& s) {
             s.addRange(512, 2147483647);
             s.remove(512);
             s.remove(1000);
             s.remove(2147483647);
         },
         "513-999,1001-2147483646"},
        {"remove a whole page out of a run",
         [](CompactLines& s) {
             s.addRange(0, 5119);
             for (int line = 1024; line < 1536; ++line) {
                 s.remove(line);
             }
         },
         "0-1023,1536-5119"},
        {"run joined to partial pages", [](CompactLines& s) { s.addRange(100, 2000); s.addRange(2001, 5000); },
         "100-5000"},
        {"union of a run with partial pages",
         [](CompactLines& s) {
             s = parsed("3,700,5000");
             s.addAll(parsed("512-4095"));
         },
         "3,512-4095,5000"},
        {"union of partial pages into a run",
         [](CompactLines& s) {
             s.addRange(512, 4095);
             s.addAll(parsed("3,700,5000"));
         },
         "3,512-4095,5000"},
        {"union of overlapping runs", [](CompactLines& s) { s.addRange(1024, 10239); s.addAll(parsed("5120-20479")); },
         "1024-20479"},
        {"run into many pages, overlapping them",
         [](CompactLines& s) {
             for (int page = 0; page < 100; ++page) {
                 s.add(page * 512 + 7);
             }
             s.addAll(parsed("2000-40000"));
         },
         "7,519,1031,1543,2000-40000,"
         "40455,40967,41479,41991,42503,43015,43527,44039,44551,45063,45575,46087,46599,47111,47623,48135,48647,49159,49671,50183,50695"},
        {"ranges below the last page, overlapping one another and that page",
         [](CompactLines& s) {
             s = parsed("100,1000000");
             s.addRange(1000, 500000);
             s.addRange(400000, 999999);
             s.addRange(2000, 3000);
             s.add(2000000);
         },
         "100,1000-1000000,2000000"},
        {"remove inside a range that waits below the last page",
         [](CompactLines& s) {
             s = parsed("100,10000000");
             s.addRange(1000, 900000);
             s.remove(400000);
             s.remove(1000);
         },
         "100,1001-399999,400001-900000,10000000"},
        {"run minus partial pages",
         [](CompactLines& s) {
             s.addRange(0, 100000);
             s.removeAll(parsed("5,600,601,50000"));
         },
         "0-4,6-599,602-49999,50001-100000"},
        {"pages minus a run",
         [](CompactLines& s) {
             s = parsed("1,600,5000,100000");
             s.removeAll(parsed("512-99999"));
         },
         "1,100000"},
        {"run minus runs",
         [](CompactLines& s) {
             s.addRange(0, 2147483647);
             s.removeAll(parsed("1024-2047,3072-1000000000,2147483136-2147483647"));
         },
         "0-1023,2048-3071,1000000001-2147483135"},
        {"a run removed from itself in pieces",
         [](CompactLines& s) {
             s.addRange(0, 10239);
             s.removeAll(parsed("0-5119"));
             s.removeAll(parsed("5120-10239"));
         },
         ""},
        {"copy of a run", [](CompactLines& s) {
             CompactLines original;
             original.addRange(0, 4095);
             s = original.copy();
             s.remove(2000);
             original.add(9000);
         },
         "0-1999,2001-4095"},
    };
    for (const RunCase& c : cases) {
        CompactLines lines;
        c.build(lines);
        EXPECT_EQ(runsOf(lines), c.expected) << c.name;
        // The other views of the set agree with its runs.
        CompactLines expected = parsed(c.expected);
        std::int64_t count = 0;
        expected.forEachRun([&](int first, int last) { count += static_cast<std::int64_t>(last) - first + 1; });
        EXPECT_EQ(lines.size(), static_cast<int>(count)) << c.name;
        EXPECT_EQ(lines.isEmpty(), count == 0) << c.name;
        expected.forEachRun([&](int first, int last) {
            EXPECT_TRUE(lines.contains(first) && lines.contains(last)) << c.name;
            EXPECT_EQ(lines.nextLine(first), first) << c.name;
            if (last < CompactLines::MAX_LINE) {
                EXPECT_FALSE(lines.contains(last + 1)) << c.name;
                EXPECT_NE(lines.nextLine(last + 1), last + 1) << c.name;
            }
        });
    }
}

TEST(CompactLinesTest, IterationCrossesRunBorders) {
    CompactLines lines = parsed("5,1024-4095,4099,8192-12287");
    EXPECT_EQ(lines.nextLine(6), 1024);
    EXPECT_EQ(lines.nextLine(2000), 2000);
    EXPECT_EQ(lines.nextLine(4096), 4099);
    EXPECT_EQ(lines.nextLine(4100), 8192);
    EXPECT_EQ(lines.nextLine(12288), -1);
    std::vector<int> expected{5};
    for (int line = 1024; line <= 4095; ++line) {
        expected.push_back(line);
    }
    expected.push_back(4099);
    for (int line = 8192; line <= 12287; ++line) {
        expected.push_back(line);
    }
    EXPECT_EQ(linesOf(lines), expected);

    // Live: lines removed ahead of the walk inside a run are skipped, lines added are visited.
    std::vector<int> walked;
    for (auto at = lines.begin(); at != lines.end(); ++at) {
        walked.push_back(*at);
        if (*at == 1024) {
            lines.remove(1025);
            lines.addRange(4096, 4098);
        }
        if (*at == 1026) {
            break;
        }
    }
    EXPECT_THAT(walked, ElementsAre(5, 1024, 1026));
    EXPECT_EQ(lines.nextLine(4095), 4095);
    EXPECT_EQ(lines.nextLine(4097), 4097);

    CompactLines top;
    top.addRange(0, 2147483647);
    auto iterator = top.iterator();
    EXPECT_EQ(iterator.next(), 0);
    EXPECT_EQ(top.nextLine(2147483647), 2147483647);
}

// The whole line space in one range costs a few entries, and its text survives a round trip.
TEST(CompactLinesTest, TheWholeLineSpaceIsCheap) {
    CompactLines all = parsed("0-2147483647");
    EXPECT_LE(all.pageCount(), 2U);
    EXPECT_EQ(StringUtils::concat(LineRangeStringParser::compactifyToRanges(all), ","), "0-2147483647");
    CompactLines most = parsed("1-2147483647");
    EXPECT_EQ(most.size(), 2147483647);
    EXPECT_LE(most.pageCount(), 2U);
    EXPECT_EQ(StringUtils::concat(LineRangeStringParser::compactifyToRanges(most), ","), "1-2147483647");
    for (int round = 0; round < 20; ++round) {
        most.addRange(round, 2147483647 - round);
    }
    EXPECT_EQ(runsOf(most), "0-2147483647");
    most.removeAll(all);
    EXPECT_TRUE(most.isEmpty());
}

}  // namespace

namespace {

// A long run with many entries after it, worked on line by line in every order, against
// the same lines held page by page (single adds never make runs).
TEST(CompactLinesTest, WorkInsideALongRunAgreesWithPageByPage) {
    CompactLines runs;
    CompactLines pages;
    runs.addRange(0, 512 * 1000 - 1);
    for (int line = 0; line < 512 * 1000; ++line) {
        pages.add(line);
    }
    for (int page = 0; page < 100; ++page) {
        runs.add(1000000 + page * 1024);
        pages.add(1000000 + page * 1024);
    }
    std::mt19937 random(11);
    auto pick = [&](int limit) { return std::uniform_int_distribution<int>(0, limit)(random); };
    for (int round = 0; round < 3000; ++round) {
        int line = round < 500 ? (999 - round) * 512 + 3 : pick(1100000);  // first descending, then anywhere
        if (round % 7 == 3) {
            runs.add(line);
            pages.add(line);
        } else {
            runs.remove(line);
            pages.remove(line);
        }
        ASSERT_EQ(runs.contains(line), pages.contains(line)) << round;
        int probe = pick(1100000);
        ASSERT_EQ(runs.contains(probe), pages.contains(probe)) << round;
        if (round % 250 == 0) {
            ASSERT_EQ(runsOf(runs), runsOf(pages)) << round;
            ASSERT_EQ(runs.size(), pages.size()) << round;
        }
    }
    EXPECT_EQ(runsOf(runs), runsOf(pages));
    CompactLines holes = parsed("10-100000,300000-300511");
    runs.removeAll(holes);
    pages.removeAll(holes);
    EXPECT_EQ(runsOf(runs), runsOf(pages));
}

TEST(CompactLinesTest, ShownInsideOtherTextWithABoundedNumberOfLines) {
    CompactLines few;
    few.addRange(1, 3);
    EXPECT_EQ(few.toShownString(), "1,2,3");

    CompactLines huge;
    huge.addRange(1, 2000000000);
    std::string shown = huge.toShownString();
    EXPECT_TRUE(shown.starts_with("1,2,3,"));
    EXPECT_TRUE(shown.ends_with(",100000,... (2000000000 lines)")) << shown.substr(shown.size() - 40);
}

}  // namespace
