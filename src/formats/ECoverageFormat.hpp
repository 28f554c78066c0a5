#pragma once

#include <array>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::formats {

/** The coverage report formats; the names are the external names everywhere. */
enum class ECoverageFormat {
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

}  // namespace quorvane::formats

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::formats::ECoverageFormat> {
    static constexpr std::string_view typeName = "ECoverageFormat";
    static constexpr std::array<std::string_view, 16> names = {
        "CLOVER",  "COBERTURA",          "QUORVANE_COMPACT_COVERAGE", "CTC",  "GCOV",   "DOT_COVER",
        "GOLANG_COVERAGE", "IEC_COVERAGE", "JACOCO", "LAUTERBACH_TRACE32", "LCOV", "LLVM",
        "SIMPLE", "VS_COVERAGE", "XCODE", "JLINK_CSV",
    };
};
