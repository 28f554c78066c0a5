#pragma once

#include <cstdint>
#include <optional>

#include <string_view>

#include "formats/ctc/ProbeInfo.hpp"
#include "model/ELineCoverage.hpp"

namespace quorvane::formats::ctc {

/** The probe kinds of CTC++ reports and the readings of their counters. */
class CtcReportHelper {
public:
    CtcReportHelper() = delete;

    /** "linedir_in_function", ignoring case (tested before "const_" is removed). */
    static bool isLinedirInFunction(std::string_view rawType);
    /** "linedir", ignoring case (tested before "const_" is removed). */
    static bool isLinedir(std::string_view rawType);
    /** Kinds that neither open a construct nor give a verdict: "multi_cond_..." , "do", "line_directive". */
    static bool isIgnoredProbeType(std::string_view type);
    static bool isCaseOrCaseDefault(std::string_view type);
    static bool isReturnOrBreak(std::string_view type);
    static bool isElse(std::string_view type);
    static bool isTernary(std::string_view type);
    /** If-like kinds (containing "if") and ternaries. */
    static bool isBranch(std::string_view type);
    /** "for" and kinds containing "while". */
    static bool isLoop(std::string_view type);
    /** Constructs that cover their own line only: returns, breaks, jumps, labels, ternaries and expressions. */
    static bool isNoEndBlockConstruct(std::string_view type);
    /** "block_end" and the function and lambda ends (returns and breaks are told apart by the handler). */
    static bool isBlockEnd(std::string_view type);

    /**
     * An attribute's text as a decimal integer with optional sign; the default when absent
     * or not such a number. A count beyond the 64-bit range stands at the nearest bound, so
     * a statement run more often than that still counts as run.
     */
    static std::int64_t getExecutionCounter(std::optional<std::string_view> text, std::int64_t defaultValue);
    /**
     * A probe's "line": none when absent or not a number; a number outside the line range
     * is the ReportParserException of the shared line rule.
     */
    static std::optional<int> getLine(std::optional<std::string_view> text);
    /**
     * An attribute's text as a signed 32-bit decimal integer; the default when absent, not
     * a number or outside that range (nesting depths).
     */
    static int getInteger(std::optional<std::string_view> text, int defaultValue);
    /** fromInt of the counter, -1 when absent. */
    static ProbeInfo::EExecutionInfo getExecutionInfo(std::optional<std::string_view> text);

    /** The verdict of a construct with two outcomes: loops count when their body ran, branches need both ways. */
    static quorvane::model::ELineCoverage determineLineCoverageForLoopAndBranchConstruct(
        ProbeInfo::EExecutionInfo executedWithTrueValue, ProbeInfo::EExecutionInfo executedWithFalseValue,
        std::string_view type);
};

}  // namespace quorvane::formats::ctc
