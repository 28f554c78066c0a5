#pragma once

#include <array>
#include <string_view>

#include "lib/commons/enums/EnumTraits.hpp"

namespace halvenot::engine::sourcecode::coverage {

/** The coverage state of a line, weakest first; merging keeps the stronger state. */
enum class ELineCoverage { NOT_COVERED, PARTIALLY_COVERED, FULLY_COVERED };

}  // namespace halvenot::engine::sourcecode::coverage

template <>
struct halvenot::lib::commons::enums::EnumTraits<halvenot::engine::sourcecode::coverage::ELineCoverage> {
    static constexpr std::string_view typeName = "ELineCoverage";
    static constexpr std::array<std::string_view, 3> names = {"NOT_COVERED", "PARTIALLY_COVERED", "FULLY_COVERED"};
};
