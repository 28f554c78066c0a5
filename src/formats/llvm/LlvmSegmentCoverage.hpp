#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/llvm/PositionalJsonArrayCodec.hpp"
#include "foundation/lines/CompactLines.hpp"
#include "json/JsonCodec.hpp"
#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::llvm {

/**
 * What the region segments of one file entry of an LLVM export say about its lines: the
 * lines of ranges with a count of at least 1, and those of ranges that never ran. Read
 * from the "segments" array, folding each segment into the two sets as it arrives.
 */
class LlvmSegmentCoverage {
public:
    using CompactLines = quorvane::foundation::lines::CompactLines;

    /** One region segment: where it starts, its count and whether it opens a region. */
    struct LlvmCoverageSegment {
        static constexpr std::size_t MIN_VALUES = 5;  // exports before the gap flag
        static constexpr std::size_t MAX_VALUES = 6;
        static constexpr std::string_view NAME = "segment";

        int line = 0;
        int col = 0;
        std::int64_t count = 0;
        bool hasCount = false;
        bool isRegionEntry = false;
        // Read for completeness; gap regions are treated like any other.
        bool isGapRegion = false;

        void setValue(std::size_t position, const quorvane::json::JsonScalar& value,
                      quorvane::json::JsonReadContext& context);
    };

    /**
     * Folds the segments in file order: each segment with a count opens a range that the
     * next segment ends, so only the previous segment is kept.
     */
    using Element = LlvmCoverageSegment;

    class Builder {
    public:
        /** Adds the range the previous segment opened; a range reaching a negative line is an IndexOutOfBoundsException. */
        void add(const LlvmCoverageSegment& segment);
        LlvmSegmentCoverage build();

    private:
        void addRange(const LlvmCoverageSegment& segment, const LlvmCoverageSegment& next);

        std::optional<LlvmCoverageSegment> previous_;
        CompactLines coveredLines_;
        CompactLines uncoveredLines_;
    };

    LlvmSegmentCoverage() = default;

    const CompactLines& getCoveredLines() const { return coveredLines_; }
    const CompactLines& getUncoveredLines() const { return uncoveredLines_; }

    /** Merges the lines into the file's coverage, leaving out the lines the file entry's branches decide. */
    void addTo(quorvane::model::LineCoverageInfo& info, const CompactLines& branchLines) const;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<LlvmSegmentCoverage>("LlvmSegmentCoverage", "quorvane.reportparser.llvm")
            .withFields(field<&LlvmSegmentCoverage::coveredLines_>("coveredLines"),
                        field<&LlvmSegmentCoverage::uncoveredLines_>("uncoveredLines"));
    }

private:
    LlvmSegmentCoverage(CompactLines coveredLines, CompactLines uncoveredLines)
        : coveredLines_(std::move(coveredLines)), uncoveredLines_(std::move(uncoveredLines)) {}

    CompactLines coveredLines_;
    // Never holds a covered line: a line that some range covers stays covered.
    CompactLines uncoveredLines_;
};

}  // namespace quorvane::formats::llvm

/** The "segments" array is read by position and folded as it is read. */
template <>
struct quorvane::json::JsonValueCodec<quorvane::formats::llvm::LlvmSegmentCoverage>
    : quorvane::formats::llvm::PositionalJsonArrayCodec<quorvane::formats::llvm::LlvmSegmentCoverage> {};
