#include "cli/coverage/CompactCoverageConverter.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/concurrency/OrderedBatches.hpp"
#include "foundation/text/Utf16Order.hpp"
#include "json/StreamedJsonArray.hpp"

namespace quorvane::cli::coverage {

namespace {

using quorvane::model::CoverageInfoRetriever;
using quorvane::model::LineCoverageInfo;
using quorvane::model::ProbeCoverageInfo;
using CompactCoverageFileInfo = CompactCoverageConverter::CompactCoverageFileInfo;
using PathCoverage = CompactCoverageConverter::PathCoverage;
using quorvane::json::JsonOptions;
using quorvane::json::JsonWriter;
using quorvane::json::StreamedJsonArray;
using quorvane::foundation::concurrency::OrderedBatches;
using quorvane::foundation::reflect::EValueForm;
using quorvane::foundation::text::Utf16Order;

/** The registry's tables as the report's paths refer to them. */
class PathTables {
public:
    explicit PathTables(CoverageInfoRetriever& retriever)
        : lines_(retriever.getAllLineCoverage()), probes_(retriever.getAllProbeCoverage()) {}

    std::string_view pathOf(const PathCoverage& path) const {
        if (path.size != PathCoverage::LONG_PATH) [[likely]] {
            return {path.text, path.size};
        }
        return isProbesOnly(path) ? probeEntry(path).first : lines_.at(path.entry).first;
    }
    LineCoverageInfo* linesOf(const PathCoverage& path) const {
        return isProbesOnly(path) ? nullptr : &lines_.at(path.entry).second;
    }
    /** For a path with lines, a lookup by its text. */
    ProbeCoverageInfo* probesOf(const PathCoverage& path) const {
        if (isProbesOnly(path)) {
            return &probeEntry(path).second;
        }
        return probes_.empty() ? nullptr : probes_.find(pathOf(path));
    }

    /** The report's paths, not yet in order. */
    std::vector<PathCoverage> reported(bool includeUncoveredLines) const;

private:
    static bool isProbesOnly(const PathCoverage& path) { return (path.entry & PathCoverage::PROBES_ONLY) != 0; }

    CoverageInfoRetriever::ProbeCoverageTable::Entry& probeEntry(const PathCoverage& path) const {
        return probes_.at(path.entry & ~PathCoverage::PROBES_ONLY);
    }

    static PathCoverage pathAt(std::string_view text, std::size_t entry) {
        std::uint32_t size = text.size() < PathCoverage::LONG_PATH ? static_cast<std::uint32_t>(text.size())
                                                                   : PathCoverage::LONG_PATH;
        return {0, text.data(), size, static_cast<std::uint32_t>(entry)};
    }

    CoverageInfoRetriever::LineCoverageTable& lines_;
    CoverageInfoRetriever::ProbeCoverageTable& probes_;
};

/**
 * Sorts the paths, which agree on their first `depth` bytes, by Utf16Order::KEY_BYTES bytes
 * at a time: each round orders packed keys held beside the paths, and only runs that still
 * agree go a round deeper, so the texts themselves are read about once per round rather
 * than at every comparison. Runs holding a text that has ended are finished by comparison.
 * The runs still to go deeper wait in a list rather than on the call stack: paths may share
 * a prefix of millions of bytes, one round for every
 * Utf16Order::KEY_BYTES of it.
 */
void sortByRank(const PathTables& tables, PathCoverage* first, PathCoverage* last, std::size_t depth) {
    constexpr std::ptrdiff_t SMALL_RUN = 16;
    // The texts lie scattered: asking for them a few paths ahead overlaps the waits.
    constexpr std::ptrdiff_t AHEAD = 16;
    struct Run {
        PathCoverage* first;
        PathCoverage* last;
        std::size_t depth;
    };
    std::vector<Run> waiting{{first, last, depth}};
    while (!waiting.empty()) {
        auto [begin, end, at] = waiting.back();
        waiting.pop_back();
        auto byText = [&tables, at](const PathCoverage& left, const PathCoverage& right) {
            return Utf16Order::precedes(tables.pathOf(left), tables.pathOf(right), at);
        };
        if (end - begin < SMALL_RUN) {
            std::sort(begin, end, byText);
            continue;
        }
        for (PathCoverage* path = begin; path != end; ++path) {
            if (end - path > AHEAD) {
                __builtin_prefetch(path[AHEAD].text + at);
            }
            path->sortKey = Utf16Order::keyAt(tables.pathOf(*path), at);
        }
        std::sort(begin, end, [](const PathCoverage& left, const PathCoverage& right) { return left.sortKey < right.sortKey; });
        std::size_t next = at + Utf16Order::KEY_BYTES;
        for (PathCoverage* run = begin; run != end;) {
            PathCoverage* runEnd = run + 1;
            bool ended = tables.pathOf(*run).size() <= next;
            while (runEnd != end && runEnd->sortKey == run->sortKey) {
                ended = ended || tables.pathOf(*runEnd).size() <= next;
                ++runEnd;
            }
            if (runEnd - run > 1) {
                if (ended) {
                    std::sort(run, runEnd, byText);
                } else {
                    waiting.push_back({run, runEnd, next});
                }
            }
            run = runEnd;
        }
    }
}

/**
 * Sorts the paths on a few threads when there are many: sampled paths split them into
 * one range of the order per thread, the paths are gathered by range in place, and each
 * range is sorted by itself. The paths are distinct, so the sorted ranges side by side
 * are the whole order.
 */
void sortPaths(const PathTables& tables, std::vector<PathCoverage>& paths) {
    constexpr std::size_t PARALLEL_FROM = std::size_t{1} << 15;
    constexpr std::size_t SAMPLES_PER_RANGE = 64;
    constexpr std::size_t CHUNK = std::size_t{1} << 13;
    std::size_t ranges = OrderedBatches::workers();
    if (paths.size() < PARALLEL_FROM || ranges < 2) {
        sortByRank(tables, paths.data(), paths.data() + paths.size(), 0);
        return;
    }
    Utf16Order::Less precedes;
    std::size_t sampleCount = SAMPLES_PER_RANGE * ranges;
    std::size_t step = paths.size() / sampleCount;
    std::vector<std::string_view> sample;
    sample.reserve(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        sample.push_back(tables.pathOf(paths[i * step]));
    }
    std::sort(sample.begin(), sample.end(), precedes);
    // Range r holds the paths from splitters[r - 1] (included) to splitters[r] (excluded).
    std::vector<std::string_view> splitters;
    for (std::size_t r = 1; r < ranges; ++r) {
        splitters.push_back(sample[r * SAMPLES_PER_RANGE]);
    }
    OrderedBatches::run(
        paths.size(), CHUNK,
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                auto above = std::upper_bound(splitters.begin(), splitters.end(), tables.pathOf(paths[i]), precedes);
                paths[i].sortKey = static_cast<std::uint64_t>(above - splitters.begin());
            }
            return 0;
        },
        [](int) {});
    std::vector<PathCoverage*> bounds{paths.data()};
    for (std::size_t r = 0; r + 1 < ranges; ++r) {
        bounds.push_back(std::partition(bounds.back(), paths.data() + paths.size(),
                                        [r](const PathCoverage& path) { return path.sortKey == r; }));
    }
    bounds.push_back(paths.data() + paths.size());
    OrderedBatches::run(
        ranges, 1,
        [&](std::size_t begin, std::size_t) {
            sortByRank(tables, bounds[begin], bounds[begin + 1], 0);
            return 0;
        },
        [](int) {});
}

bool hasCoveredLines(const LineCoverageInfo* lines) {
    // Emptiness rather than the covered-line count: a count of 2^31 lines overflows.
    return lines != nullptr &&
           (!lines->getFullyCoveredLines().isEmpty() || !lines->getPartiallyCoveredLines().isEmpty());
}

bool hasProbes(const ProbeCoverageInfo* probes) {
    return probes != nullptr && !probes->getProbes().empty();
}

bool hasCoverage(const LineCoverageInfo* lines, const ProbeCoverageInfo* probes) {
    return hasCoveredLines(lines) || hasProbes(probes);
}

std::vector<PathCoverage> PathTables::reported(bool includeUncoveredLines) const {
    // Mostly the paths with probes have lines too: counted first, the list is made at its size.
    std::vector<std::size_t> probesOnly;
    for (std::size_t position = 0; position < probes_.size(); ++position) {
        if (!lines_.contains(probes_.at(position).first)) {
            probesOnly.push_back(position);
        }
    }
    std::vector<PathCoverage> paths;
    paths.reserve(lines_.size() + probesOnly.size());
    for (std::size_t position = 0; position < lines_.size(); ++position) {
        PathCoverage path = pathAt(lines_.at(position).first, position);
        // The probes are looked up only for a path without covered lines.
        if (includeUncoveredLines || hasCoveredLines(linesOf(path)) || hasProbes(probesOf(path))) {
            paths.push_back(path);
        }
    }
    for (std::size_t position : probesOnly) {
        PathCoverage path = pathAt(probes_.at(position).first, PathCoverage::PROBES_ONLY | position);
        if (includeUncoveredLines || hasProbes(probesOf(path))) {
            paths.push_back(path);
        }
    }
    return paths;
}

/** The paths the report keeps, in UTF-16 order. */
std::vector<PathCoverage> reportedPaths(CoverageInfoRetriever& retriever, bool includeUncoveredLines) {
    PathTables tables(retriever);
    std::vector<PathCoverage> paths = tables.reported(includeUncoveredLines);
    sortPaths(tables, paths);
    return paths;
}

std::optional<CompactCoverageFileInfo::Probes> copiedProbes(const ProbeCoverageInfo* probes) {
    return probes != nullptr ? std::optional(probes->getProbes().wrapped()) : std::nullopt;
}

CompactCoverageFileInfo takeFileInfo(std::string_view path, LineCoverageInfo* lines,
                                     std::optional<CompactCoverageFileInfo::Probes> probeList,
                                     bool includeUncoveredLines) {
    LineCoverageInfo noLines;
    LineCoverageInfo& source = lines != nullptr ? *lines : noLines;
    std::optional<CompactCoverageFileInfo::CompactLines> uncovered;
    if (includeUncoveredLines) {
        uncovered = std::move(source.getUncoveredLines());
    }
    return CompactCoverageFileInfo(std::string(path), std::move(source.getFullyCoveredLines()),
                                   std::move(source.getPartiallyCoveredLines()), std::move(uncovered),
                                   std::move(probeList));
}

/**
 * Hands the line sets and probes of a written entry back to its registry entry, so that
 * they are freed with the registry, in the order they were made.
 */
void giveBack(LineCoverageInfo* registryLines, ProbeCoverageInfo* registryProbes, CompactCoverageFileInfo&& entry) {
    if (registryProbes != nullptr && entry.getCoverageProbes()) {
        registryProbes->restoreProbes(*std::move(entry).getCoverageProbes());
    }
    if (registryLines == nullptr) {
        return;
    }
    LineCoverageInfo& lines = *registryLines;
    lines.getFullyCoveredLines() = *std::move(entry).getFullyCoveredLines();
    if (auto partial = std::move(entry).getPartiallyCoveredLines()) {
        lines.getPartiallyCoveredLines() = std::move(*partial);
    }
    if (auto uncovered = std::move(entry).getUncoveredLines()) {
        lines.getUncoveredLines() = std::move(*uncovered);
    }
}

/**
 * The registry is walked in path order, not in the order it was filled: asking for the
 * coverage of paths a little ahead of `at` overlaps the waits for memory.
 */
void prefetchAhead(const PathTables& tables, const PathCoverage* at, const PathCoverage* end) {
    constexpr std::ptrdiff_t AHEAD = 8;
    if (end - at > 2 * AHEAD) {
        __builtin_prefetch(tables.linesOf(at[2 * AHEAD]));
        __builtin_prefetch(at[2 * AHEAD].text);
        if (const LineCoverageInfo* lines = tables.linesOf(at[AHEAD])) {
            lines->getFullyCoveredLines().prefetch();
            lines->getPartiallyCoveredLines().prefetch();
            lines->getUncoveredLines().prefetch();
        }
    }
}

}  // namespace

void CompactCoverageConverter::ReportStream::Entries::write(JsonWriter& writer, const JsonOptions& options,
                                                           EValueForm form) const {
    PathTables tables(*retriever_);
    StreamedJsonArray::write(writer, paths_.size(), [&](JsonWriter& batch, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            prefetchAhead(tables, paths_.data() + i, paths_.data() + end);
            const PathCoverage& path = paths_[i];
            LineCoverageInfo* lines = tables.linesOf(path);
            ProbeCoverageInfo* probes = tables.probesOf(path);
            CompactCoverageFileInfo entry = takeFileInfo(
                tables.pathOf(path), lines, probes != nullptr ? std::optional(probes->takeProbes()) : std::nullopt,
                includeUncoveredLines_);
            writeJsonValue(batch, entry, options, form);
            giveBack(lines, probes, std::move(entry));
        }
    });
}

quorvane::formats::compact::QuorvaneCompactCoverageReport CompactCoverageConverter::convertToCompactReport(
    CoverageInfoRetriever&& retriever, bool includeUncoveredLines) {
    std::vector<PathCoverage> paths = reportedPaths(retriever, includeUncoveredLines);
    PathTables tables(retriever);
    QuorvaneCompactCoverageReport::Entries fileInfos;
    fileInfos.reserve(paths.size());
    for (const PathCoverage& path : paths) {
        fileInfos.emplace_back(
            takeFileInfo(tables.pathOf(path), tables.linesOf(path), copiedProbes(tables.probesOf(path)), includeUncoveredLines));
    }
    return QuorvaneCompactCoverageReport(1, std::move(fileInfos));
}

CompactCoverageConverter::ReportStream CompactCoverageConverter::streamCompactReport(CoverageInfoRetriever& retriever,
                                                                                     bool includeUncoveredLines) {
    ReportStream report;
    report.fileCoverageInfos_.retriever_ = &retriever;
    report.fileCoverageInfos_.paths_ = reportedPaths(retriever, includeUncoveredLines);
    report.fileCoverageInfos_.includeUncoveredLines_ = includeUncoveredLines;
    return report;
}

CompactCoverageFileInfo CompactCoverageConverter::createFileInfo(const std::string& path,
                                                                 CoverageInfoRetriever& retriever,
                                                                 bool includeUncoveredLines) {
    return takeFileInfo(path, retriever.getAllLineCoverage().find(path), copiedProbes(retriever.getAllProbeCoverage().find(path)),
                        includeUncoveredLines);
}

bool CompactCoverageConverter::hasCoverageInformation(const CoverageInfoRetriever& retriever,
                                                      const std::string& path) {
    return hasCoverage(retriever.getAllLineCoverage().find(path), retriever.getAllProbeCoverage().find(path));
}

}  // namespace quorvane::cli::coverage
