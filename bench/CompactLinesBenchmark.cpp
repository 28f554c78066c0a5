// Line sets at report scale: bulk ranges, word-wise unions and the range text.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <random>
#include <vector>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/lines/LineRangeStringParser.hpp"
#include "foundation/text/StringUtils.hpp"

namespace {

using quorvane::foundation::lines::CompactLines;
using quorvane::foundation::lines::LineRangeStringParser;
using quorvane::foundation::text::StringUtils;

constexpr int MILLION = 1000000;

/** A million distinct lines drawn at random below `limit`. */
CompactLines scatteredLines(int limit, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> line(0, limit - 1);
    CompactLines lines;
    while (lines.size() < MILLION) {
        for (int i = lines.size(); i < MILLION; ++i) {
            lines.add(line(random));
        }
    }
    return lines;
}

void addRangeOfTenMillionLines(benchmark::State& state) {
    for (auto _ : state) {
        CompactLines lines;
        lines.addRange(1, 10 * MILLION);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(addRangeOfTenMillionLines)->Unit(benchmark::kMillisecond);

void unionOfTwoDenseMillionLineSets(benchmark::State& state) {
    // even and odd lines of the same region: every word of both sets is touched
    CompactLines even;
    CompactLines odd;
    for (int line = 0; line < 2 * MILLION; line += 2) {
        even.add(line);
        odd.add(line + 1);
    }
    CompactLines target;
    for (auto _ : state) {
        state.PauseTiming();
        target = even.copy();  // the copy and freeing the last result are not measured
        state.ResumeTiming();
        target.addAll(odd);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(unionOfTwoDenseMillionLineSets)->Unit(benchmark::kMicrosecond);

void unionOfTwoScatteredMillionLineSets(benchmark::State& state) {
    // a million lines each among 20 million: sparse words, many pages
    const CompactLines first = scatteredLines(20 * MILLION, 1);
    const CompactLines second = scatteredLines(20 * MILLION, 2);
    CompactLines target;
    for (auto _ : state) {
        state.PauseTiming();
        target = first.copy();
        state.ResumeTiming();
        target.addAll(second);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(unionOfTwoScatteredMillionLineSets)->Unit(benchmark::kMicrosecond);

void differenceOfEveryLineAndAMillionScatteredLines(benchmark::State& state) {
    // one range over the whole line space: runs of full pages split around a million holes
    CompactLines all;
    all.addRange(0, CompactLines::MAX_LINE);
    const CompactLines holes = scatteredLines(20 * MILLION, 4);
    CompactLines target;
    for (auto _ : state) {
        state.PauseTiming();
        target = all.copy();
        state.ResumeTiming();
        target.removeAll(holes);
        benchmark::DoNotOptimize(target);
    }
    state.counters["entries"] = static_cast<double>(target.pageCount());
}
BENCHMARK(differenceOfEveryLineAndAMillionScatteredLines)->Unit(benchmark::kMillisecond);

void rangeTextRoundTripOfAMillionScatteredLines(benchmark::State& state) {
    const CompactLines lines = scatteredLines(20 * MILLION, 3);
    std::size_t textLength = 0;
    for (auto _ : state) {
        std::string text = StringUtils::concat(LineRangeStringParser::compactifyToRanges(lines), ",");
        CompactLines parsed = LineRangeStringParser().parse(text);
        textLength = text.size();
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["textBytes"] = static_cast<double>(textLength);
}
BENCHMARK(rangeTextRoundTripOfAMillionScatteredLines)->Unit(benchmark::kMillisecond);

/**
 * Sets like those of a generated compact report: runs of 1 to 12 lines with gaps of 1 to 6
 * over files of 100 to 800 lines, each run going to the first set twice as often as to the second.
 */
struct ReportSets {
    std::vector<CompactLines> covered;
    std::vector<CompactLines> partial;

    explicit ReportSets(bool dense) {
        std::mt19937 random(5);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        constexpr int FILES = 100000;
        covered.resize(FILES);
        partial.resize(FILES);
        for (int file = 0; file < FILES; ++file) {
            int length = pick(100, 800);
            for (int line = 1; line < length;) {
                int run = pick(1, 12);
                (pick(0, 2) == 0 ? partial : covered)[file].addRange(line, std::min(length, line + run - 1));
                line += run + pick(1, 6);
            }
            if (dense) {
                covered[file].shrinkToFit();
                partial[file].shrinkToFit();
            }
        }
    }
};

void shrinkToFitOfReportSizedSets(benchmark::State& state) {
    const ReportSets sets(false);
    std::size_t before = 0;
    std::size_t after = 0;
    std::size_t heapBefore = 0;
    std::size_t heapAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::size_t heapAtStart = mallinfo2().uordblks;
        std::vector<CompactLines> lines;
        lines.reserve(sets.covered.size());
        for (const CompactLines& set : sets.covered) {
            lines.push_back(set.copy());
        }
        std::size_t heapCopied = mallinfo2().uordblks;
        state.ResumeTiming();
        for (CompactLines& set : lines) {
            set.shrinkToFit();
        }
        state.PauseTiming();
        heapBefore = heapCopied - heapAtStart;
        heapAfter = mallinfo2().uordblks - heapAtStart;
        before = after = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            before += sets.covered[i].storageBytes();
            after += lines[i].storageBytes();
        }
        state.ResumeTiming();
    }
    // Per set: the block's bytes, and what the allocator hands out (with the vector's 8 bytes a set).
    auto count = static_cast<double>(sets.covered.size());
    state.counters["blockBytesBefore"] = static_cast<double>(before) / count;
    state.counters["blockBytesAfter"] = static_cast<double>(after) / count;
    state.counters["heapBytesBefore"] = static_cast<double>(heapBefore) / count;
    state.counters["heapBytesAfter"] = static_cast<double>(heapAfter) / count;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sets.covered.size()));
}
BENCHMARK(shrinkToFitOfReportSizedSets)->Unit(benchmark::kMillisecond);

// What the writer does with every set: walk its runs.
void runsOfReportSizedSets(benchmark::State& state) {
    const ReportSets sets(state.range(0) != 0);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const CompactLines& set : sets.covered) {
            set.forEachRun([&sum](int first, int last) { sum += last - first; });
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sets.covered.size()));
}
BENCHMARK(runsOfReportSizedSets)->ArgName("dense")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The merge into an empty registry entry: each partial set minus its covered set.
void differencesOfReportSizedSets(benchmark::State& state) {
    const ReportSets sets(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CompactLines> partial;
        partial.reserve(sets.partial.size());
        for (const CompactLines& set : sets.partial) {
            partial.push_back(set.copy());
        }
        state.ResumeTiming();
        for (std::size_t i = 0; i < partial.size(); ++i) {
            partial[i].removeAll(sets.covered[i]);
        }
        benchmark::DoNotOptimize(partial.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sets.partial.size()));
}
BENCHMARK(differencesOfReportSizedSets)->ArgName("dense")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
