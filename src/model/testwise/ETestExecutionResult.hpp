#pragma once

#include <array>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::model::testwise {

/** The result of one test run; in JSON the constant's name. */
enum class ETestExecutionResult { PASSED, IGNORED, SKIPPED, FAILURE, ERROR, INCONCLUSIVE };

}  // namespace quorvane::model::testwise

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::model::testwise::ETestExecutionResult> {
    static constexpr std::string_view typeName = "ETestExecutionResult";
    static constexpr std::array<std::string_view, 6> names = {"PASSED",  "IGNORED", "SKIPPED",
                                                              "FAILURE", "ERROR",   "INCONCLUSIVE"};
};
