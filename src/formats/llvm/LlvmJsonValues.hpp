#pragma once

#include <cstdint>

#include "json/JsonReadContext.hpp"

namespace quorvane::formats::llvm {

/** The readings of the scalar values in the positional records of an LLVM export. */
class LlvmJsonValues {
public:
    LlvmJsonValues() = delete;

    /** A whole number in the 32-bit range (lines, columns, ids, kinds). */
    static int toInt(const quorvane::json::JsonScalar& value,
                     quorvane::json::JsonReadContext& context);
    /**
     * An execution count: a whole number; counts are unsigned 64-bit in LLVM, and one beyond
     * the signed range stands at its largest value, so it still counts as run.
     */
    static std::int64_t toCount(const quorvane::json::JsonScalar& value,
                                quorvane::json::JsonReadContext& context);
    /** Refuses a line range that starts before line 0 with an IllegalArgumentException. */
    static void requireLineNumber(long long firstLine);

    static bool toBoolean(const quorvane::json::JsonScalar& value,
                          quorvane::json::JsonReadContext& context);
};

}  // namespace quorvane::formats::llvm
