#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"

namespace quorvane::binarysize::dwarf {

/** The kinds of attribute values, told apart by the form name of a verbose dump. */
enum class EDwarfValueType { ADDRESS, REFERENCE, DATA, STRING, EXPRLOC, EMPTY };

/** Form-name prefixes of EDwarfValueType and the lookup by form name. */
class DwarfValueTypes {
public:
    DwarfValueTypes() = delete;

    /** The prefixes of the form name (without DW_FORM_) that select the kind, in order. */
    static std::span<const std::string_view> typePrefixes(EDwarfValueType type);

    /**
     * The kind of a form name without its DW_FORM_ (blanks and control characters at
     * both ends ignored): the first kind, in declaration order, with a prefix that
     * begins the name. EMPTY's prefix is empty, so every name has a kind.
     */
    static std::optional<EDwarfValueType> getDwarfValueType(std::string_view formName);
};

}  // namespace quorvane::binarysize::dwarf

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::binarysize::dwarf::EDwarfValueType> {
    static constexpr std::string_view typeName = "EDwarfValueType";
    static constexpr std::array<std::string_view, 6> names = {"ADDRESS", "REFERENCE", "DATA",
                                                              "STRING",  "EXPRLOC",   "EMPTY"};
};
