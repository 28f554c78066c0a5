/*
 * Tells apart the entries that header lines open in a linker map, and gives each kind its text
 * name through a trait specialisation.
 */
#pragma once

#include <array>
#include <string_view>

#include "lib/commons/enums/EnumTraits.hpp"

namespace quorvane::build::cli::binarysize::map {

/** The kinds of entries of a linker map. */
enum class EMapFileEntryType { OBJECT_FILE, SECTION, SYMBOL, DEAD_STRIPPED_SYMBOL, PATH, ARCH };

}  // namespace quorvane::build::cli::binarysize::map

template <>
struct halvenot::lib::commons::enums::EnumTraits<quorvane::build::cli::binarysize::map::EMapFileEntryType> {
    static constexpr std::string_view typeName = "EMapFileEntryType";
    // The names stand in the order of the enumerators; a new enumerator takes its name at the same
    // position.
    static constexpr std::array<std::string_view, 6> names = {"OBJECT_FILE", "SECTION", "SYMBOL",
                                                              "DEAD_STRIPPED_SYMBOL", "PATH", "ARCH"};
};
