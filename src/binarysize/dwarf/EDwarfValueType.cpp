#include "binarysize/dwarf/EDwarfValueType.hpp"

namespace quorvane::binarysize::dwarf {

namespace {

constexpr std::array<std::string_view, 2> ADDRESS_PREFIXES = {"addr", "ref_addr"};
constexpr std::array<std::string_view, 1> REFERENCE_PREFIXES = {"ref"};
constexpr std::array<std::string_view, 1> DATA_PREFIXES = {"data"};
constexpr std::array<std::string_view, 1> STRING_PREFIXES = {"str"};
constexpr std::array<std::string_view, 1> EXPRLOC_PREFIXES = {"exprloc"};
constexpr std::array<std::string_view, 1> EMPTY_PREFIXES = {""};

std::string_view trimControlsAndBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::span<const std::string_view> DwarfValueTypes::typePrefixes(EDwarfValueType type) {
    switch (type) {
        case EDwarfValueType::ADDRESS:
            return ADDRESS_PREFIXES;
        case EDwarfValueType::REFERENCE:
            return REFERENCE_PREFIXES;
        case EDwarfValueType::DATA:
            return DATA_PREFIXES;
        case EDwarfValueType::STRING:
            return STRING_PREFIXES;
        case EDwarfValueType::EXPRLOC:
            return EXPRLOC_PREFIXES;
        case EDwarfValueType::EMPTY:
            break;
    }
    return EMPTY_PREFIXES;
}

std::optional<EDwarfValueType> DwarfValueTypes::getDwarfValueType(std::string_view formName) {
    std::string_view name = trimControlsAndBlanks(formName);
    for (EDwarfValueType type : quorvane::foundation::reflect::enumValues<EDwarfValueType>()) {
        for (std::string_view prefix : typePrefixes(type)) {
            if (name.starts_with(prefix)) {
                return type;
            }
        }
    }
    return std::nullopt;
}

}  // namespace quorvane::binarysize::dwarf
