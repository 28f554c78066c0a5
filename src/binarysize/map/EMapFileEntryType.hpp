#pragma once

#include <array>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::binarysize::map {

/** The kinds of entries of a linker map. */
enum class EMapFileEntryType { OBJECT_FILE, SECTION, SYMBOL, DEAD_STRIPPED_SYMBOL, PATH, ARCH };

}  // namespace quorvane::binarysize::map

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::binarysize::map::EMapFileEntryType> {
    static constexpr std::string_view typeName = "EMapFileEntryType";
    static constexpr std::array<std::string_view, 6> names = {"OBJECT_FILE", "SECTION", "SYMBOL",
                                                              "DEAD_STRIPPED_SYMBOL", "PATH", "ARCH"};
};
