/*
 * Lists the possible outcomes of a test run and ties each to its text name through an enum traits
 * specialisation.
 */
#pragma once

#include <array>
#include <string_view>

#include "lib/commons/enums/EnumTraits.hpp"

namespace halvenot::engine::index::shared::tests {

/** The result of one test run; in JSON the constant's name. */
enum class ETestExecutionResult { PASSED, IGNORED, SKIPPED, FAILURE, ERROR, INCONCLUSIVE };

}  // namespace halvenot::engine::index::shared::tests

template <>
struct halvenot::lib::commons::enums::EnumTraits<halvenot::engine::index::shared::tests::ETestExecutionResult> {
    static constexpr std::string_view typeName = "ETestExecutionResult";
    // Must keep the order and number of the constants: FAILURE has value 3 and its name is at
    // index 3.
    static constexpr std::array<std::string_view, 6> names = {"PASSED",  "IGNORED", "SKIPPED",
                                                              "FAILURE", "ERROR",   "INCONCLUSIVE"};
};
