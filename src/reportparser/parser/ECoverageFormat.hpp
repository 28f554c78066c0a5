/*
 * Defines the report formats and the table of their names for the generic enum helpers.
 */
#pragma once

#include <array>
#include <string_view>

#include "lib/commons/enums/EnumTraits.hpp"

namespace quorvane::reportparser::parser {

/** The coverage report formats; the names are the external names everywhere. */
enum class ECoverageFormat {
    // The order has to match the names array below: DOT_COVER has value 5 and its name stands at
    // index 5.
    CLOVER,
    COBERTURA,
    QUORVANE_COMPACT_COVERAGE,
    CTC,
    GCOV,
    DOT_COVER,
    GOLANG_COVERAGE,
    IEC_COVERAGE,
    JACOCO,
    LAUTERBACH_TRACE32,
    LCOV,
    LLVM,
    SIMPLE,
    VS_COVERAGE,
    XCODE,
    JLINK_CSV,
};

}  // namespace quorvane::reportparser::parser

template <>
struct halvenot::lib::commons::enums::EnumTraits<quorvane::reportparser::parser::ECoverageFormat> {
    static constexpr std::string_view typeName = "ECoverageFormat";
    // Adding a constant means raising the size and inserting its name at the same position. A size
    // raised without a name would leave an empty last entry.
    static constexpr std::array<std::string_view, 16> names = {
        "CLOVER",  "COBERTURA",          "QUORVANE_COMPACT_COVERAGE", "CTC",  "GCOV",   "DOT_COVER",
        "GOLANG_COVERAGE", "IEC_COVERAGE", "JACOCO", "LAUTERBACH_TRACE32", "LCOV", "LLVM",
        "SIMPLE", "VS_COVERAGE", "XCODE", "JLINK_CSV",
    };
};
