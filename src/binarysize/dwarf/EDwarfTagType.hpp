#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::binarysize::dwarf {

/** The entry tags that the symbol resolver handles. */
enum class EDwarfTagType { SUBPROGRAM, VARIABLE, INLINED_SUBROUTINE };

/** Tag texts of EDwarfTagType and the lookup by tag name. */
class DwarfTagTypes {
public:
    DwarfTagTypes() = delete;

    /** The tag text of the constant, for example "DW_TAG_subprogram". */
    static std::string_view tagName(EDwarfTagType type);

    /** Whether the tag name begins with the constant's tag text. */
    static bool hasTagName(EDwarfTagType type, std::string_view tagName);

    /** The first constant, in declaration order, whose tag text begins the tag name. */
    static std::optional<EDwarfTagType> getDwarfTagType(std::string_view tagName);
};

}  // namespace quorvane::binarysize::dwarf

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::binarysize::dwarf::EDwarfTagType> {
    static constexpr std::string_view typeName = "EDwarfTagType";
    static constexpr std::array<std::string_view, 3> names = {"SUBPROGRAM", "VARIABLE", "INLINED_SUBROUTINE"};
};
