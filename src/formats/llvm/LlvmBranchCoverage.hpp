#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/llvm/PositionalJsonArrayCodec.hpp"
#include "foundation/lines/CompactLines.hpp"
#include "json/JsonCodec.hpp"
#include "model/LineCoverageInfo.hpp"

namespace quorvane::formats::llvm {

/**
 * What the branch records of one file entry of an LLVM export say about the lines they
 * span. Records with the same start and end positions are one branch, their counts added:
 * llvm-cov repeats a branch per template instantiation and per object of a multi-object
 * export. A line is fully covered when both outcomes of every branch on it were taken,
 * partially covered when some outcome was taken and some was not (or a count is
 * negative). A line where no outcome was taken is not covered, unless the segments show
 * that it ran: then it is partially covered.
 */
class LlvmBranchCoverage {
public:
    using CompactLines = quorvane::foundation::lines::CompactLines;

    /** One branch record: the lines it spans and how often each way was taken. */
    struct LlvmBranchInformation {
        static constexpr std::size_t MIN_VALUES = 9;
        static constexpr std::size_t MAX_VALUES = 9;
        static constexpr std::string_view NAME = "branch";

        int lineStart = 0;
        int columnStart = 0;
        int lineEnd = 0;
        int columnEnd = 0;
        std::int64_t executionCount = 0;
        std::int64_t falseExecutionCount = 0;
        int fileId = 0;
        int expandedFileId = 0;
        int kind = 0;

        void setValue(std::size_t position, const quorvane::json::JsonScalar& value,
                      quorvane::json::JsonReadContext& context);
    };

    using Element = LlvmBranchInformation;

    class Builder {
    public:
        /** Keeps the record for its branch; a range starting before line 0 is an IllegalArgumentException. */
        void add(const LlvmBranchInformation& branch);
        /** Pools the records of each branch and decides the lines. */
        LlvmBranchCoverage build();

    private:
        std::vector<LlvmBranchInformation> records_;
    };

    LlvmBranchCoverage() = default;

    /**
     * Merges the lines into the file's coverage, `executedLines` being the lines the file
     * entry's segments show as run, and answers them all, the lines the segments must leave
     * alone.
     */
    CompactLines addTo(quorvane::model::LineCoverageInfo& info, const CompactLines& executedLines) const;

    static constexpr auto describeRecord() {
        using namespace quorvane::foundation::reflect;
        return record<LlvmBranchCoverage>("LlvmBranchCoverage", "quorvane.reportparser.llvm")
            .withFields(field<&LlvmBranchCoverage::fullyCoveredLines_>("fullyCoveredLines"),
                        field<&LlvmBranchCoverage::partiallyCoveredLines_>("partiallyCoveredLines"),
                        field<&LlvmBranchCoverage::uncoveredLines_>("uncoveredLines"));
    }

private:
    LlvmBranchCoverage(CompactLines fully, CompactLines partially, CompactLines uncovered)
        : fullyCoveredLines_(std::move(fully)),
          partiallyCoveredLines_(std::move(partially)),
          uncoveredLines_(std::move(uncovered)) {}

    // Disjoint. The third holds the lines where no outcome of any branch was taken.
    CompactLines fullyCoveredLines_;
    CompactLines partiallyCoveredLines_;
    CompactLines uncoveredLines_;
};

}  // namespace quorvane::formats::llvm

/** The "branches" array is read by position and folded as it is read. */
template <>
struct quorvane::json::JsonValueCodec<quorvane::formats::llvm::LlvmBranchCoverage>
    : quorvane::formats::llvm::PositionalJsonArrayCodec<quorvane::formats::llvm::LlvmBranchCoverage> {};
