#pragma once

#include <string>
#include <string_view>

#include "foundation/collections/InsertionOrderedMap.hpp"
#include "model/LineCoverageInfo.hpp"
#include "model/ProbeCoverageInfo.hpp"

namespace quorvane::model {

/**
 * The registry the report parsers fill: one LineCoverageInfo and one ProbeCoverageInfo
 * per source path, each made on the first request. Paths are compared exactly. The
 * tables keep insertion order and their entries never move.
 */
class CoverageInfoRetriever {
public:
    using LineCoverageTable = quorvane::foundation::collections::InsertionOrderedMap<std::string, LineCoverageInfo>;
    using ProbeCoverageTable = quorvane::foundation::collections::InsertionOrderedMap<std::string, ProbeCoverageInfo>;

    /** Every user compares paths exactly; the flag is kept for the callers' readability. */
    explicit CoverageInfoRetriever(bool exactPathComparison = true) { (void)exactPathComparison; }
    CoverageInfoRetriever(const CoverageInfoRetriever&) = delete;
    CoverageInfoRetriever& operator=(const CoverageInfoRetriever&) = delete;

    LineCoverageInfo& getOrCreateLineCoverageInfo(const std::string& path) {
        ++requestCount_;
        return lineCoverage_.getOrCreate(path);
    }
    /** The same for a path given as a view: a known path is found without copying it. */
    LineCoverageInfo& getOrCreateLineCoverageInfo(std::string_view path) {
        ++requestCount_;
        return lineCoverage_.getOrCreate(path);
    }
    LineCoverageInfo& getOrCreateLineCoverageInfo(const char* path) {
        ++requestCount_;
        return lineCoverage_.getOrCreate(path);
    }
    ProbeCoverageInfo& getOrCreateProbeCoverageInfo(const std::string& path) {
        ++requestCount_;
        return probeCoverage_.getOrCreate(path);
    }

    /**
     * How many times a parser asked for the coverage of a source path, known or new. A
     * report that leaves it unchanged named no source file at all.
     */
    std::size_t getRequestCount() const { return requestCount_; }

    /**
     * Adds what a registry filled from later reports holds, leaving it used up: the same
     * registry as if those reports had been parsed into this one after the earlier ones
     * (line states merge, probes follow or replace as they were added).
     */
    void addLater(CoverageInfoRetriever&& later) {
        for (auto& [path, lines] : later.lineCoverage_) {
            LineCoverageInfo& target = lineCoverage_.getOrCreate(path);
            if (target.getFullyCoveredLines().isEmpty() && target.getPartiallyCoveredLines().isEmpty() &&
                target.getUncoveredLines().isEmpty()) {
                target = std::move(lines);
            } else {
                target.addAll(lines);
            }
        }
        for (auto& [path, probes] : later.probeCoverage_) {
            probeCoverage_.getOrCreate(path).addLater(std::move(probes));
        }
        requestCount_ += later.requestCount_;
    }

    LineCoverageTable& getAllLineCoverage() { return lineCoverage_; }
    const LineCoverageTable& getAllLineCoverage() const { return lineCoverage_; }
    ProbeCoverageTable& getAllProbeCoverage() { return probeCoverage_; }
    const ProbeCoverageTable& getAllProbeCoverage() const { return probeCoverage_; }

private:
    LineCoverageTable lineCoverage_;
    ProbeCoverageTable probeCoverage_;
    std::size_t requestCount_ = 0;
};

}  // namespace quorvane::model
