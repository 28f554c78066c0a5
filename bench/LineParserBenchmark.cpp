// Throughput of the line-based report parsers on generated reports of realistic shape:
// geninfo-style LCOV (many files, branch records after their lines), gcov -b -c texts and
// Go cover profiles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "formats/CoverageReportParserFactory.hpp"
#include "model/CoverageInfoRetriever.hpp"

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::formats::CoverageReportParserFactory;
using quorvane::formats::ECoverageFormat;

/** Deterministic pseudo-random numbers, so every run parses the same text. */
class Random {
public:
    // Returns a value from 0 to `bound` - 1, so `bound` must not be 0. Every call moves the
    // sequence on: adding or removing a draw in a generator changes all the text after it.
    std::uint32_t next(std::uint32_t bound) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % bound;
    }

private:
    std::uint64_t state_ = 42;
};

constexpr int LINES_PER_FILE = 1500;

std::string generateLcov(std::size_t targetBytes) {
    std::string text;
    // The loop stops only after a whole file, so the text runs past the target. A file stays below
    // 100000 bytes even if it has every line and all branches, so the text never has to be
    // reallocated.
    text.reserve(targetBytes + 100000);
    Random random;
    for (int file = 0; text.size() < targetBytes; ++file) {
        text += "TN:\nSF:/home/build/project/src/module" + std::to_string(file % 97) + "/file" + std::to_string(file) +
                ".c\n";
        // The last function starts at 19 * 70 + 1 = 1331, which is still within the lines of the
        // file.
        for (int function = 0; function < 20; ++function) {
            text += "FN:" + std::to_string(function * 70 + 1) + ",function_" + std::to_string(function) + "\n";
            text += "FNDA:" + std::to_string(random.next(5)) + ",function_" + std::to_string(function) + "\n";
        }
        // Steps of 1 or 2 leave gaps in the line numbers and give about 1000 records for 1500
        // lines.
        for (int line = 1; line <= LINES_PER_FILE; line += 1 + static_cast<int>(random.next(2))) {
            // About a quarter of the lines get 0 outright. Those take one draw here and the others
            // two.
            std::uint32_t count = random.next(4) == 0 ? 0 : random.next(100000);
            text += "DA:" + std::to_string(line) + "," + std::to_string(count) + "\n";
            if (random.next(5) == 0) {
                for (int branch = 0; branch < 2; ++branch) {
                    text += "BRDA:" + std::to_string(line) + ",0," + std::to_string(branch) + "," +
                            (count == 0 ? std::string("-") : std::to_string(random.next(3))) + "\n";
                }
            }
        }
        // The totals are fixed text and are not counted from the records above.
        text += "LF:1000\nLH:750\nBRF:200\nBRH:120\nend_of_record\n";
    }
    return text;
}

std::string generateGcov(int sourceLines) {
    std::string text = "        -:    0:Source:src/generated.c\n        -:    0:Graph:generated.gcno\n"
                       "        -:    0:Data:generated.gcda\n        -:    0:Runs:1\n";
    Random random;
    for (int line = 1; line <= sourceLines; ++line) {
        std::string number = std::to_string(line);
        // Line numbers are right-aligned to five columns: 42 gets three spaces, and 100000 gets
        // none. The comparison keeps the unsigned subtraction from wrapping.
        std::string lineField = std::string(number.size() < 5 ? 5 - number.size() : 0, ' ') + number;
        // A quarter of the lines carry no code, a quarter were never run, and the remaining half
        // have a count.
        switch (random.next(4)) {
            case 0:
                text += "        -:" + lineField + ":    /* comment */\n";
                break;
            case 1:
                text += "    #####:" + lineField + ":    never_runs();\n";
                break;
            default: {
                std::string count = std::to_string(1 + random.next(1000));
                text += std::string(count.size() < 9 ? 9 - count.size() : 0, ' ') + count + ":" + lineField +
                        ":    if (value > limit) {\n";
                // About a third of the executed lines are followed by call and branch records,
                // which have no line number and belong to the line before them.
                if (random.next(3) == 0) {
                    text += "call    0 returned 1\nbranch  1 taken " + std::to_string(random.next(5)) +
                            " (fallthrough)\nbranch  2 taken " + std::to_string(random.next(5)) + "\n";
                }
            }
        }
    }
    return text;
}

std::string generateGoProfile(std::size_t targetBytes) {
    std::string text = "mode: count\n";
    text.reserve(targetBytes + 100000);
    Random random;
    for (int file = 0; text.size() < targetBytes; ++file) {
        std::string path = "example.com/project/pkg" + std::to_string(file % 97) + "/file" + std::to_string(file) + ".go:";
        for (int line = 3; line <= LINES_PER_FILE;) {
            int end = line + static_cast<int>(random.next(4));
            std::uint32_t count = random.next(4) == 0 ? 0 : random.next(100000);
            text += path + std::to_string(line) + "." + std::to_string(2 + random.next(20)) + "," + std::to_string(end) +
                    "." + std::to_string(2 + random.next(40)) + " " + std::to_string(1 + end - line) + " " +
                    std::to_string(count) + "\n";
            line = end + 1 + static_cast<int>(random.next(3));
        }
    }
    return text;
}

void parseRepeatedly(benchmark::State& state, ECoverageFormat format, const std::string& report) {
    for (auto _ : state) {
        // A new retriever for each pass keeps results from piling up across passes. The parser is
        // also created inside the loop, so its construction is part of the measured time.
        CoverageInfoRetriever retriever;
        CoverageReportParserFactory::createParser(format)->parseCoverageReport(report, retriever);
        benchmark::DoNotOptimize(retriever.getAllLineCoverage().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(report.size()));
}

void BM_LcovGeninfoTracefile(benchmark::State& state) {
    // The library may call this function several times while it looks for an iteration count. The
    // static text is generated on the first call only, before the timed loop starts.
    static const std::string REPORT = generateLcov(64U << 20);
    parseRepeatedly(state, ECoverageFormat::LCOV, REPORT);
}

void BM_GcovText(benchmark::State& state) {
    // The argument is a number of source lines here, not a size in bytes.
    static const std::string REPORT = generateGcov(200000);
    parseRepeatedly(state, ECoverageFormat::GCOV, REPORT);
}

void BM_GoCoverProfile(benchmark::State& state) {
    static const std::string REPORT = generateGoProfile(32U << 20);
    parseRepeatedly(state, ECoverageFormat::GOLANG_COVERAGE, REPORT);
}

}  // namespace

BENCHMARK(BM_LcovGeninfoTracefile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GcovText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoCoverProfile)->Unit(benchmark::kMillisecond);
