#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/collections/InsertionOrderedMap.hpp"
#include "model/CoverageInfoRetriever.hpp"
#include "model/ELineCoverage.hpp"
#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::vs {

/**
 * Gathers line coverage under numeric source-file ids that are valid only within one
 * section of a report, and moves it into a registry under the paths the ids stand for.
 * Coverage and paths may arrive in any order; each transfer forgets both.
 */
class LookupBasedCoverageCreator {
public:
    /** Delivers to the given registry, which must outlive the collector. */
    explicit LookupBasedCoverageCreator(quorvane::model::CoverageInfoRetriever& retriever) : retriever_(retriever) {}

    /** Records (or replaces) the path of an id; an absent path counts as none. */
    void storeFileMapping(int fileId, std::optional<std::string> path);

    /**
     * Merges the state into every line from start to end, both included (none when
     * start is greater than end), in the coverage of the id, which is made on first
     * use even for an empty range. With `overwrite` each line first leaves all three
     * sets, so it ends with exactly this state.
     */
    void addLineCoverage(int fileId, int startLine, int endLine, quorvane::model::ELineCoverage coverage, bool overwrite = false);

    /**
     * Merges the coverage of every id into the registry under its path, logs an error
     * for an id without a path and drops its coverage, then forgets all ids and paths.
     */
    void storeCoverageInfo();

private:
    using CoverageById = quorvane::foundation::collections::InsertionOrderedMap<int, quorvane::model::LineCoverageInfo>;

    // Kept in the order the ids first got coverage, so transfers and messages follow the report.
    CoverageById sourceFileIdToCoverage_;
    std::unordered_map<int, std::optional<std::string>> sourceFileIdToSourceFilePath_;
    quorvane::model::CoverageInfoRetriever& retriever_;
};

}  // namespace quorvane::formats::vs
