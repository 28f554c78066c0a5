#include "binarysize/dwarf/EDwarfTagType.hpp"

namespace quorvane::binarysize::dwarf {

namespace {

constexpr std::array<std::string_view, 3> TAG_NAMES = {"DW_TAG_subprogram", "DW_TAG_variable",
                                                       "DW_TAG_inlined_subroutine"};

}  // namespace

std::string_view DwarfTagTypes::tagName(EDwarfTagType type) {
    return TAG_NAMES[static_cast<std::size_t>(type)];
}

bool DwarfTagTypes::hasTagName(EDwarfTagType type, std::string_view tagName) {
    return tagName.starts_with(DwarfTagTypes::tagName(type));
}

std::optional<EDwarfTagType> DwarfTagTypes::getDwarfTagType(std::string_view tagName) {
    for (EDwarfTagType type : quorvane::foundation::reflect::enumValues<EDwarfTagType>()) {
        if (hasTagName(type, tagName)) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace quorvane::binarysize::dwarf
