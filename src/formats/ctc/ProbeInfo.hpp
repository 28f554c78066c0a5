#pragma once

#include <cstdint>

#include <array>
#include <string>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::formats::ctc {

/** One construct of a CTC++ report as the line pass sees it: its kind, place and the outcomes of its two counters. */
class ProbeInfo {
public:
    /** What a counter says about one outcome of a construct. */
    enum class EExecutionInfo {
        EXECUTED,
        NOT_EXECUTED,
        NO_INFORMATION,
    };

    /** -1 is no information, 0 not executed, 1 and more executed; below -1 an IllegalArgumentException. */
    static EExecutionInfo fromInt(std::int64_t value);

    ProbeInfo(EExecutionInfo executedWithTrueValue, EExecutionInfo executedWithFalseValue, int lineNumber,
              int nestingDepth, std::string type)
        : lineNumber_(lineNumber),
          nestingDepth_(nestingDepth),
          executedWithTrueValue_(executedWithTrueValue),
          executedWithFalseValue_(executedWithFalseValue),
          type_(std::move(type)) {}

    int getLineNumber() const { return lineNumber_; }
    int getNestingDepth() const { return nestingDepth_; }
    EExecutionInfo getExecutedWithTrueValue() const { return executedWithTrueValue_; }
    EExecutionInfo getExecutedWithFalseValue() const { return executedWithFalseValue_; }
    /** The probe kind without a leading "const_". */
    const std::string& getType() const { return type_; }

    /** The type, " : " and the line ("if : 12"). */
    std::string toString() const { return type_ + " : " + std::to_string(lineNumber_); }

    bool operator==(const ProbeInfo&) const = default;

private:
    int lineNumber_;
    int nestingDepth_;
    EExecutionInfo executedWithTrueValue_;
    EExecutionInfo executedWithFalseValue_;
    std::string type_;
};

}  // namespace quorvane::formats::ctc

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::formats::ctc::ProbeInfo::EExecutionInfo> {
    static constexpr std::string_view typeName = "ProbeInfo.EExecutionInfo";
    static constexpr std::array<std::string_view, 3> names = {"EXECUTED", "NOT_EXECUTED", "NO_INFORMATION"};
};
