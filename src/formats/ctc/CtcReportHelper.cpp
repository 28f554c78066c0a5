#include "formats/ctc/CtcReportHelper.hpp"

#include <cstdint>
#include <limits>

#include "formats/common/ReportLineNumbers.hpp"
#include "foundation/reflect/EnumUtils.hpp"
#include "foundation/text/DecimalNumberParser.hpp"

namespace quorvane::formats::ctc {

using quorvane::model::ELineCoverage;
using quorvane::foundation::reflect::EnumUtils;
using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::ENumberParseStatus;
using EExecutionInfo = ProbeInfo::EExecutionInfo;

namespace {

/**
 * Whether the type is the kind, a lower-case ASCII name, ignoring case. Every probe asks a
 * dozen of these and nearly all fail at the first letter, so that letter is compared here
 * first; a first byte beyond ASCII may still fold onto the kind, and the full comparison
 * decides.
 */
bool is(std::string_view type, std::string_view kind) {
    if (!type.empty() && static_cast<unsigned char>(type.front()) < 0x80 && (type.front() | 0x20) != kind.front()) {
        return false;
    }
    return EnumUtils::equalsIgnoreCase(type, kind);
}

bool contains(std::string_view type, std::string_view part) { return type.find(part) != std::string_view::npos; }

}  // namespace

bool CtcReportHelper::isLinedirInFunction(std::string_view rawType) { return is(rawType, "linedir_in_function"); }

bool CtcReportHelper::isLinedir(std::string_view rawType) { return is(rawType, "linedir"); }

bool CtcReportHelper::isIgnoredProbeType(std::string_view type) {
    return type.starts_with("multi_cond_") || is(type, "do") || type == "line_directive";
}

bool CtcReportHelper::isCaseOrCaseDefault(std::string_view type) { return is(type, "case") || is(type, "default"); }

bool CtcReportHelper::isReturnOrBreak(std::string_view type) { return is(type, "return") || is(type, "break"); }

bool CtcReportHelper::isElse(std::string_view type) { return is(type, "else"); }

bool CtcReportHelper::isTernary(std::string_view type) { return is(type, "ternary"); }

bool CtcReportHelper::isBranch(std::string_view type) { return contains(type, "if") || isTernary(type); }

bool CtcReportHelper::isLoop(std::string_view type) { return is(type, "for") || contains(type, "while"); }

bool CtcReportHelper::isNoEndBlockConstruct(std::string_view type) {
    return isReturnOrBreak(type) || isTernary(type) || is(type, "throw") || is(type, "continue") ||
           is(type, "goto") || is(type, "label") || type.starts_with("expr_");
}

bool CtcReportHelper::isBlockEnd(std::string_view type) {
    return is(type, "block_end") || type.starts_with("function_end") || type == "lambda_end" ||
           type == "lambda_end_nr";
}

std::int64_t CtcReportHelper::getExecutionCounter(std::optional<std::string_view> text, std::int64_t defaultValue) {
    if (!text) {
        return defaultValue;
    }
    std::int64_t value = 0;
    switch (DecimalNumberParser::parse(*text, value)) {
        case ENumberParseStatus::OK:
            return value;
        case ENumberParseStatus::OUT_OF_RANGE:
            return text->starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                          : std::numeric_limits<std::int64_t>::max();
        case ENumberParseStatus::NOT_A_NUMBER:
            break;
    }
    return defaultValue;
}

std::optional<int> CtcReportHelper::getLine(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    std::int32_t line = 0;
    if (DecimalNumberParser::parse(*text, line) == ENumberParseStatus::OK && line >= 0) {
        return line;
    }
    if (quorvane::formats::common::ReportLineNumbers::isOutOfRange(*text)) {
        quorvane::formats::common::ReportLineNumbers::throwOutOfRange(
            *text, quorvane::formats::common::ReportLineNumbers::attributePlace("probe", "line"));
    }
    return std::nullopt;
}

int CtcReportHelper::getInteger(std::optional<std::string_view> text, int defaultValue) {
    std::int32_t value = 0;
    if (!text || DecimalNumberParser::parse(*text, value) != ENumberParseStatus::OK) {
        return defaultValue;
    }
    return value;
}

EExecutionInfo CtcReportHelper::getExecutionInfo(std::optional<std::string_view> text) {
    return ProbeInfo::fromInt(getExecutionCounter(text, -1));
}

ELineCoverage CtcReportHelper::determineLineCoverageForLoopAndBranchConstruct(EExecutionInfo executedWithTrueValue,
                                                                              EExecutionInfo executedWithFalseValue,
                                                                              std::string_view type) {
    const bool trueNotExecuted = executedWithTrueValue == EExecutionInfo::NOT_EXECUTED;
    const bool falseNotExecuted = executedWithFalseValue == EExecutionInfo::NOT_EXECUTED;
    if (trueNotExecuted && falseNotExecuted) {
        return ELineCoverage::NOT_COVERED;
    }
    if (trueNotExecuted && executedWithFalseValue == EExecutionInfo::EXECUTED) {
        return isLoop(type) ? ELineCoverage::NOT_COVERED : ELineCoverage::PARTIALLY_COVERED;
    }
    if (executedWithTrueValue == EExecutionInfo::EXECUTED && falseNotExecuted) {
        return isLoop(type) ? ELineCoverage::FULLY_COVERED : ELineCoverage::PARTIALLY_COVERED;
    }
    return ELineCoverage::FULLY_COVERED;
}

}  // namespace quorvane::formats::ctc
