#include "binarysize/dwarf/DwarfAttributeUtils.hpp"

#include "binarysize/NumberUtils.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace quorvane::binarysize::dwarf {

namespace {

using quorvane::foundation::errors::IllegalArgumentException;
using quorvane::foundation::errors::IllegalStateException;
using quorvane::foundation::errors::NullReferenceException;
using quorvane::foundation::errors::NumberFormatException;

std::string join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

/** Any character of a line but the given ones. */
std::string noneOf(std::string_view characters) {
    return join({"[^", characters, LinePattern::LINE_TERMINATORS, "]"});
}

const std::string NO_QUOTE = noneOf("\"");

unsigned bit(EDwarfValueType type) {
    return 1U << static_cast<unsigned>(type);
}

unsigned kindsOf(std::initializer_list<EDwarfValueType> kinds) {
    unsigned set = bit(EDwarfValueType::EMPTY);
    for (EDwarfValueType kind : kinds) {
        set |= bit(kind);
    }
    return set;
}

/** A hexadecimal group of a matched value as a number, or NUMBER_TOO_LARGE. */
DwarfReadResult<std::uint64_t> hexadecimal(std::string_view digits) {
    try {
        return NumberUtils::parseHexadecimal(digits);
    } catch (const NumberFormatException&) {
        return EDwarfReadFailure::NUMBER_TOO_LARGE;
    }
}

}  // namespace

// Attribute values are plain text: `.` never crosses the line feed that joins a continuation line.
constexpr LinePattern::ECharacterClasses VALUE_CLASSES = LinePattern::ECharacterClasses::TEXT;

const LinePattern DwarfAttributeUtils::DWARF_ATTRIBUTE_WITH_TYPE_PATTERN(
    R"re(\[DW_FORM_(?P<type>\w+)\]\s+(?P<value>\(.+\)))re", VALUE_CLASSES);
const LinePattern DwarfAttributeUtils::DWARF_FORM_REF_PATTERN(
    R"re(\(.+=>\s\{(?P<address>0x[0-9a-f]+)\}\s"(?P<name>.+)"\))re", VALUE_CLASSES);
const LinePattern DwarfAttributeUtils::LOCATION_ADDRESS_PATTERN(
    R"re((\[DW_FORM_(?P<type>\w+)\]\s+)?\(DW_OP_addr\s(?P<address>0x[0-9a-f]+)(,.+)?\))re", VALUE_CLASSES);
const LinePattern DwarfAttributeUtils::DWARF_EXPR_LOC_PATTERN(
    R"re(\(DW_OP_addr\s(?P<address>0x[0-9a-f]+)(,.+)?\))re", VALUE_CLASSES);
const LinePattern DwarfAttributeUtils::INDIRECT_OFFSET_PATTERN(
    R"re(\((?P<offset>0x[0-9a-f]+)\s"(?P<name>.+)"\))re", VALUE_CLASSES);
const LinePattern DwarfAttributeUtils::LOCATION_LINE_PATTERN(R"re(\((?P<line>\d+)\))re", VALUE_CLASSES);
// The quoted text runs from the first quotation mark to the last one before the closing
// parenthesis, so that quotation marks inside it are kept.
const LinePattern DwarfAttributeUtils::STRING_IN_PARENTHESES_PATTERN(
    join({R"re(\()re", NO_QUOTE, R"re(*"(?P<string>.+)"\))re"}), VALUE_CLASSES);
const LinePattern DwarfAttributeUtils::HEX_IN_PARENTHESES_PATTERN(R"re(\((?P<address>0x[0-9a-f]+)\))re",
                                                                  VALUE_CLASSES);
// An address taken from the address table: "(indexed (00000000) address = 0x...)".
const LinePattern DwarfAttributeUtils::INDEXED_ADDRESS_PATTERN(
    R"re(\(indexed\s\([0-9a-f]+\)\saddress\s=\s(?P<address>0x[0-9a-f]+)\))re", VALUE_CLASSES);

namespace {

/**
 * Narrower forms of four patterns for the values met almost always: no quotation mark
 * inside a quoted text, no parenthesis inside a verbose value, no "=" before the arrow of
 * a verbose reference. RE2 matches them in one
 * pass, several times faster than the patterns they stand in for, whose greedy groups
 * must find the last closing mark. Wherever a narrow form matches, the full pattern
 * matches too, with the same groups; everywhere else the full pattern decides.
 */
const LinePattern SIMPLE_STRING_PATTERN(join({R"re(\()re", NO_QUOTE, R"re(*"(?P<string>)re", NO_QUOTE, R"re(+)"\))re"}),
                                        VALUE_CLASSES);
const LinePattern SIMPLE_INDIRECT_OFFSET_PATTERN(
    join({R"re(\((?P<offset>0x[0-9a-f]+)\s"(?P<name>)re", NO_QUOTE, R"re(+)"\))re"}), VALUE_CLASSES);
const LinePattern SIMPLE_FORM_REF_PATTERN(join({R"re(\()re", noneOf("="), R"re(+=>\s\{(?P<address>0x[0-9a-f]+)\}\s"(?P<name>)re",
                                                NO_QUOTE, R"re(+)"\))re"}),
                                          VALUE_CLASSES);
const LinePattern SIMPLE_ATTRIBUTE_WITH_TYPE_PATTERN(
    join({R"re(\[DW_FORM_(?P<type>\w+)\]\s+(?P<value>\()re", noneOf(")"), R"re(+\)))re"}), VALUE_CLASSES);

std::optional<LineMatch> matchEither(const LinePattern& narrow, const LinePattern& full, std::string_view text) {
    if (auto match = narrow.match(text)) {
        return match;
    }
    return full.match(text);
}

}  // namespace

/** A value in the plain shape: a view of the stored text, or a text made by the normalisation. */
struct DwarfAttributeUtils::NormalisedValue {
    EDwarfValueType type = EDwarfValueType::EMPTY;
    std::optional<std::string> made;
    std::string_view stored;

    std::string_view text() const { return made ? std::string_view(*made) : stored; }
};

std::optional<std::string> DwarfAttributeUtils::getAttributeValue(std::string_view form, std::string_view value) {
    auto type = DwarfValueTypes::getDwarfValueType(form);
    if (!type) {
        return std::nullopt;
    }
    switch (*type) {
        case EDwarfValueType::ADDRESS:
            if (auto indexed = INDEXED_ADDRESS_PATTERN.match(value)) {
                return join({"(", indexed->text("address"), ")"});
            }
            return std::string(value);
        case EDwarfValueType::REFERENCE: {
            auto reference = matchEither(SIMPLE_FORM_REF_PATTERN, DWARF_FORM_REF_PATTERN, value);
            if (!reference) {
                throw IllegalStateException();
            }
            return join({"(", reference->text("address"), " \"", reference->text("name"), "\")"});
        }
        case EDwarfValueType::STRING: {
            auto string = matchEither(SIMPLE_STRING_PATTERN, STRING_IN_PARENTHESES_PATTERN, value);
            if (!string) {
                throw IllegalStateException();
            }
            return join({"(\"", string->text("string"), "\")"});
        }
        case EDwarfValueType::EXPRLOC: {
            auto expression = DWARF_EXPR_LOC_PATTERN.match(value);
            if (!expression) {
                throw IllegalStateException();
            }
            return join({"(DW_OP_addr ", expression->text("address"), ")"});
        }
        case EDwarfValueType::DATA:
        case EDwarfValueType::EMPTY:
            // Forms without a reader of their own (udata, sdata, block, implicit_const, ...)
            // print their value in the plain shape already.
            break;
    }
    return std::string(value);
}

DwarfReadResult<DwarfAttributeUtils::NormalisedValue> DwarfAttributeUtils::readNormalised(
    const DwarfEntryView& entry, std::string_view name, unsigned acceptedKinds) {
    auto stored = entry.getAttribute(name);
    if (!stored) {
        return EDwarfReadFailure::MISSING_ATTRIBUTE;
    }
    NormalisedValue result;
    result.stored = *stored;
    if (!stored->starts_with("[DW_FORM_")) {
        return result;  // a plain value: kind EMPTY, the text as it is
    }
    auto verbose = matchEither(SIMPLE_ATTRIBUTE_WITH_TYPE_PATTERN, DWARF_ATTRIBUTE_WITH_TYPE_PATTERN, *stored);
    if (!verbose) {
        return result;  // not a single-line verbose value; read as it stands
    }
    std::string_view form = verbose->text("type");
    result.type = *DwarfValueTypes::getDwarfValueType(form);
    try {
        result.made = getAttributeValue(form, verbose->text("value"));
    } catch (const IllegalStateException&) {
        return EDwarfReadFailure::MALFORMED_VERBOSE;
    }
    if ((acceptedKinds & bit(result.type)) == 0) {
        return EDwarfReadFailure::UNEXPECTED_KIND;
    }
    return result;
}

void DwarfAttributeUtils::raise(EDwarfReadFailure failure, const DwarfEntryView& entry, std::string_view name) {
    switch (failure) {
        case EDwarfReadFailure::WRONG_TAG:
            throw IllegalArgumentException();
        case EDwarfReadFailure::MISSING_ATTRIBUTE:
            throw NullReferenceException(std::string(name) + " not found in " + entry.toString());
        case EDwarfReadFailure::UNEXPECTED_KIND:
            throw IllegalStateException(std::string(name) + " has not the expected format in " + entry.toString());
        case EDwarfReadFailure::NUMBER_TOO_LARGE:
            throw NumberFormatException(std::string(name) + " holds a number larger than 64 bits in " +
                                        entry.toString());
        case EDwarfReadFailure::MALFORMED_VERBOSE:
        case EDwarfReadFailure::MALFORMED_VALUE:
            break;
    }
    throw IllegalStateException();
}

template <class T>
T DwarfAttributeUtils::orRaise(const DwarfReadResult<T>& result, const DwarfEntryView& entry,
                               std::string_view name) {
    if (!result) {
        raise(result.failure(), entry, name);
    }
    return *result;
}

DwarfAttribute DwarfAttributeUtils::getAttribute(const DwarfEntryView& entry, std::string_view name,
                                                 std::initializer_list<EDwarfValueType> accepted) {
    auto value = orRaise(readNormalised(entry, name, kindsOf(accepted)), entry, name);
    return DwarfAttribute(value.type, std::string(value.text()));
}

bool DwarfAttributeUtils::isFunctionTag(std::string_view tagName) {
    auto type = DwarfTagTypes::getDwarfTagType(tagName);
    return type == EDwarfTagType::SUBPROGRAM || type == EDwarfTagType::INLINED_SUBROUTINE;
}

void DwarfAttributeUtils::checkFunctionTag(const DwarfEntryView& entry) {
    if (!isFunctionTag(entry.tagName())) {
        throw IllegalArgumentException();
    }
}

bool DwarfAttributeUtils::isArtificial(const DwarfEntryView& entry) {
    return entry.hasAttribute("DW_AT_artificial");
}

DwarfReadResult<std::uint64_t> DwarfAttributeUtils::readAddress(const DwarfEntryView& entry, bool rightTag,
                                                                std::string_view name, unsigned acceptedKinds,
                                                                const LinePattern& pattern) {
    if (!rightTag) {
        return EDwarfReadFailure::WRONG_TAG;
    }
    auto value = readNormalised(entry, name, acceptedKinds);
    if (!value) {
        return value.failure();
    }
    auto address = pattern.match(value->text());
    if (!address) {
        return EDwarfReadFailure::MALFORMED_VALUE;
    }
    return hexadecimal(address->text("address"));
}

DwarfReadResult<std::uint64_t> DwarfAttributeUtils::readFunctionAddress(const DwarfEntryView& entry) {
    return readAddress(entry, isFunctionTag(entry.tagName()), "DW_AT_low_pc", kindsOf({EDwarfValueType::ADDRESS}),
                       HEX_IN_PARENTHESES_PATTERN);
}

std::uint64_t DwarfAttributeUtils::getFunctionAddress(const DwarfEntryView& entry) {
    return orRaise(readFunctionAddress(entry), entry, "DW_AT_low_pc");
}

DwarfReadResult<std::uint64_t> DwarfAttributeUtils::readVariableAddress(const DwarfEntryView& entry) {
    return readAddress(entry, DwarfTagTypes::hasTagName(EDwarfTagType::VARIABLE, entry.tagName()), "DW_AT_location",
                       kindsOf({EDwarfValueType::DATA, EDwarfValueType::EXPRLOC}), LOCATION_ADDRESS_PATTERN);
}

std::uint64_t DwarfAttributeUtils::getVariableAddress(const DwarfEntryView& entry) {
    return orRaise(readVariableAddress(entry), entry, "DW_AT_location");
}

DwarfReadResult<std::uint64_t> DwarfAttributeUtils::readLine(const DwarfEntryView& entry) {
    auto value = readNormalised(entry, "DW_AT_decl_line", kindsOf({EDwarfValueType::DATA}));
    if (!value) {
        return value.failure();
    }
    auto line = LOCATION_LINE_PATTERN.match(value->text());
    if (!line) {
        return EDwarfReadFailure::MALFORMED_VALUE;
    }
    try {
        return NumberUtils::parseDecimal(line->text("line"));
    } catch (const NumberFormatException&) {
        return EDwarfReadFailure::NUMBER_TOO_LARGE;
    }
}

std::uint64_t DwarfAttributeUtils::getLine(const DwarfEntryView& entry) {
    return orRaise(readLine(entry), entry, "DW_AT_decl_line");
}

namespace {

/** The offset of a reference in the plain shape, or why there is none. */
DwarfReadResult<std::uint64_t> referencedOffset(std::string_view value) {
    auto reference = matchEither(SIMPLE_INDIRECT_OFFSET_PATTERN, DwarfAttributeUtils::INDIRECT_OFFSET_PATTERN, value);
    if (!reference) {
        return EDwarfReadFailure::MALFORMED_VALUE;
    }
    return hexadecimal(reference->text("offset"));
}

}  // namespace

DwarfReadResult<std::optional<std::uint64_t>> DwarfAttributeUtils::readOffset(const DwarfEntryView& entry) {
    auto value = readNormalised(entry, "DW_AT_specification",
                                kindsOf({EDwarfValueType::REFERENCE, EDwarfValueType::ADDRESS}));
    if (!value) {
        return value.failure();
    }
    auto offset = referencedOffset(value->text());
    if (!offset) {
        if (value->type == EDwarfValueType::ADDRESS && offset.failure() == EDwarfReadFailure::MALFORMED_VALUE) {
            return std::optional<std::uint64_t>();  // an address form that names no entry
        }
        return offset.failure();
    }
    return std::optional<std::uint64_t>(*offset);
}

std::optional<std::uint64_t> DwarfAttributeUtils::getOffset(const DwarfEntryView& entry) {
    return orRaise(readOffset(entry), entry, "DW_AT_specification");
}

DwarfReadResult<std::uint64_t> DwarfAttributeUtils::readAbstractOrigin(const DwarfEntryView& entry) {
    auto value = readNormalised(entry, "DW_AT_abstract_origin",
                                kindsOf({EDwarfValueType::REFERENCE, EDwarfValueType::ADDRESS}));
    if (!value) {
        return value.failure();
    }
    return referencedOffset(value->text());
}

std::uint64_t DwarfAttributeUtils::getOffsetFromIndirectOrigin(std::string_view value) {
    auto offset = referencedOffset(value);
    if (!offset) {
        if (offset.failure() == EDwarfReadFailure::NUMBER_TOO_LARGE) {
            throw NumberFormatException("Offset larger than 64 bits in " + std::string(value));
        }
        throw IllegalStateException();
    }
    return *offset;
}

DwarfReadResult<std::string> DwarfAttributeUtils::readString(const DwarfEntryView& entry, std::string_view name) {
    auto value = readNormalised(entry, name, kindsOf({EDwarfValueType::DATA, EDwarfValueType::STRING}));
    if (!value) {
        return value.failure();
    }
    auto string = matchEither(SIMPLE_STRING_PATTERN, STRING_IN_PARENTHESES_PATTERN, value->text());
    if (!string) {
        return EDwarfReadFailure::MALFORMED_VALUE;
    }
    return std::string(string->text("string"));
}

std::string DwarfAttributeUtils::extractStringFromAttribute(const DwarfEntryView& entry, std::string_view name) {
    return std::string(orRaise(readString(entry, name), entry, name));
}

std::string DwarfAttributeUtils::getName(const DwarfEntryView& entry) {
    return extractStringFromAttribute(entry, "DW_AT_name");
}

std::string DwarfAttributeUtils::getFile(const DwarfEntryView& entry) {
    return extractStringFromAttribute(entry, "DW_AT_decl_file");
}

std::uint64_t DwarfAttributeUtils::parseOffset(std::string_view offsetText) {
    return NumberUtils::parseHexadecimal(offsetText);
}

}  // namespace quorvane::binarysize::dwarf
