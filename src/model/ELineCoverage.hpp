#pragma once

#include <array>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::model {

/** The coverage state of a line, weakest first; merging keeps the stronger state. */
enum class ELineCoverage { NOT_COVERED, PARTIALLY_COVERED, FULLY_COVERED };

}  // namespace quorvane::model

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::model::ELineCoverage> {
    static constexpr std::string_view typeName = "ELineCoverage";
    static constexpr std::array<std::string_view, 3> names = {"NOT_COVERED", "PARTIALLY_COVERED", "FULLY_COVERED"};
};
