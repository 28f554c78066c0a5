#pragma once

#include <array>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::formats::jlink {

/** Header texts of the coverage exports of the J-Link debugger. */
enum class EJlinkCsvHeaderConstants { FILE, LINE, EXECUTABLE_SOURCE_LINES_COVERED, INSTRUCTIONS_COVERED };

/** The header text of the constant, as the export writes it. */
constexpr std::string_view getHeaderName(EJlinkCsvHeaderConstants constant) {
    constexpr std::array<std::string_view, 4> HEADER_NAMES = {"File", "Line", "Executable Source Lines Covered",
                                                              "Instructions Covered"};
    return HEADER_NAMES[static_cast<std::size_t>(constant)];
}

}  // namespace quorvane::formats::jlink

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::formats::jlink::EJlinkCsvHeaderConstants> {
    static constexpr std::string_view typeName = "EJlinkCsvHeaderConstants";
    static constexpr std::array<std::string_view, 4> names = {"FILE", "LINE", "EXECUTABLE_SOURCE_LINES_COVERED",
                                                              "INSTRUCTIONS_COVERED"};
};
