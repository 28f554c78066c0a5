#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/JsonCodec.hpp"
#include "model/LineCoverageInfo.hpp"
#include "foundation/lines/CompactLines.hpp"
#include "formats/llvm/PositionalJsonArrayCodec.hpp"

namespace quorvane::formats::llvm {

/**
 * What the branch records of one file entry of an LLVM export say about the lines they
 * span: fully covered where both ways were taken, partially covered where one was, not
 * covered where neither was. Read from the "branches" array, folding each record as it
 * arrives. These lines are decided by the branches alone.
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
        /** Adds the record's lines under its verdict; a range reaching a negative line is an IndexOutOfBoundsException. */
        void add(const LlvmBranchInformation& branch);
        LlvmBranchCoverage build();

    private:
        CompactLines fullyCoveredLines_;
        CompactLines partiallyCoveredLines_;
        CompactLines uncoveredLines_;
    };

    LlvmBranchCoverage() = default;

    /** Merges the lines into the file's coverage and answers them all, the lines the segments must leave alone. */
    CompactLines addTo(quorvane::model::LineCoverageInfo& info) const;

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

    // A line may stand in several sets (several branches on one line); the merge keeps the strongest.
    CompactLines fullyCoveredLines_;
    CompactLines partiallyCoveredLines_;
    CompactLines uncoveredLines_;
};

}  // namespace quorvane::formats::llvm

/** The "branches" array is read by position and folded as it is read. */
template <>
struct quorvane::json::JsonValueCodec<quorvane::formats::llvm::LlvmBranchCoverage>
    : quorvane::formats::llvm::PositionalJsonArrayCodec<quorvane::formats::llvm::LlvmBranchCoverage> {};
