#pragma once

#include <cstdint>

#include "engine/commons/util/JsonReadContext.hpp"

namespace quorvane::reportparser::llvm {

/** The readings of the scalar values in the positional records of an LLVM export. */
class LlvmJsonValues {
public:
    LlvmJsonValues() = delete;

    /** A whole number in the 32-bit range (lines, columns, ids, kinds). */
    static int toInt(const halvenot::engine::commons::util::JsonScalar& value,
                     halvenot::engine::commons::util::JsonReadContext& context);
    /**
     * An execution count: a whole number; counts are unsigned 64-bit in LLVM, and one beyond
     * the signed range stands at its largest value, so it still counts as run.
     */
    static std::int64_t toCount(const halvenot::engine::commons::util::JsonScalar& value,
                                halvenot::engine::commons::util::JsonReadContext& context);
    /** Refuses a line range that starts before line 0 with an IllegalArgumentException. */
    static void requireLineNumber(long long firstLine);

    static bool toBoolean(const halvenot::engine::commons::util::JsonScalar& value,
                          halvenot::engine::commons::util::JsonReadContext& context);
};

}  // namespace quorvane::reportparser::llvm
