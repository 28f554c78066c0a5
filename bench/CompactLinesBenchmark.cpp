// Line sets at report scale: bulk ranges, word-wise unions and the range text.
#include <benchmark/benchmark.h>

#include <random>

#include "lib/commons/collections/CompactLines.hpp"
#include "lib/commons/string/LineRangeStringParser.hpp"
#include "lib/commons/string/StringUtils.hpp"

namespace {

using halvenot::lib::commons::collections::CompactLines;
using halvenot::lib::commons::string::LineRangeStringParser;
using halvenot::lib::commons::string::StringUtils;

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

}  // namespace
