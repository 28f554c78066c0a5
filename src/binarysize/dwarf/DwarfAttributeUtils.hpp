#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "binarysize/dwarf/DwarfAttribute.hpp"
#include "binarysize/dwarf/DwarfEntryView.hpp"
#include "binarysize/dwarf/EDwarfTagType.hpp"
#include "binarysize/dwarf/EDwarfValueType.hpp"
#include "foundation/text/LinePattern.hpp"

namespace quorvane::binarysize::dwarf {

using quorvane::foundation::text::LineMatch;
using quorvane::foundation::text::LinePattern;

/** Why an attribute could not be read. */
enum class EDwarfReadFailure {
    WRONG_TAG,             // the reader is not meant for the entry's tag
    MISSING_ATTRIBUTE,     // the entry has no such attribute
    MALFORMED_VERBOSE,     // a verbose reference, string or expression lacks the shape of its form
    UNEXPECTED_KIND,       // the verbose form is of a kind the reader does not accept
    MALFORMED_VALUE,       // the value does not have the shape the reader expects
    NUMBER_TOO_LARGE,      // a number beyond 64 bits
};

/** The outcome of reading an attribute: the value, or why there is none. */
template <class T>
class DwarfReadResult {
public:
    DwarfReadResult(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    DwarfReadResult(EDwarfReadFailure failure) : failure_(failure) {}  // NOLINT

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    EDwarfReadFailure failure() const { return failure_; }

private:
    std::optional<T> value_;
    EDwarfReadFailure failure_ = EDwarfReadFailure::MALFORMED_VALUE;
};

/**
 * Reads the attributes of debugging information entries in both print styles of the
 * dump tool. A verbose value ("[DW_FORM_x]", blanks, parenthesised value) is first
 * brought into the plain shape; then each reader matches the value against its
 * pattern. Every reader exists twice: `get...` throws on a failure (the kinds are
 * listed per failure below), `read...` answers the failure instead, for callers that
 * fall back rather than fail.
 *
 * Failures of the throwing readers: wrong tag - IllegalArgumentException; missing
 * attribute - NullReferenceException "<name> not found in <entry>"; malformed verbose
 * value and malformed value - IllegalStateException; verbose form of a kind not
 * accepted - IllegalStateException "<name> has not the expected format in <entry>";
 * number beyond 64 bits - NumberFormatException.
 */
class DwarfAttributeUtils {
public:
    DwarfAttributeUtils() = delete;

    // Java's \s (with the vertical tab) and `.` (without any line terminator), spelled out for RE2.
    static const LinePattern DWARF_ATTRIBUTE_WITH_TYPE_PATTERN;
    static const LinePattern DWARF_FORM_REF_PATTERN;
    static const LinePattern LOCATION_ADDRESS_PATTERN;
    static const LinePattern DWARF_EXPR_LOC_PATTERN;
    static const LinePattern INDIRECT_OFFSET_PATTERN;
    static const LinePattern LOCATION_LINE_PATTERN;
    static const LinePattern STRING_IN_PARENTHESES_PATTERN;
    static const LinePattern HEX_IN_PARENTHESES_PATTERN;
    static const LinePattern INDEXED_ADDRESS_PATTERN;

    /** The attribute's kind and its value in the plain shape; the kind EMPTY is always accepted. */
    static DwarfAttribute getAttribute(const DwarfEntryView& entry, std::string_view name,
                                       std::initializer_list<EDwarfValueType> accepted);

    /** A verbose value brought into the plain shape; nothing only for a form without kind. */
    static std::optional<std::string> getAttributeValue(std::string_view form, std::string_view value);

    /** IllegalArgumentException unless the entry is a subprogram or an inlined subroutine. */
    static void checkFunctionTag(const DwarfEntryView& entry);
    static bool isFunctionTag(std::string_view tagName);

    /** Whether the entry has a DW_AT_artificial attribute, whatever its value. */
    static bool isArtificial(const DwarfEntryView& entry);

    /** DW_AT_low_pc of a function entry. */
    static std::uint64_t getFunctionAddress(const DwarfEntryView& entry);
    static DwarfReadResult<std::uint64_t> readFunctionAddress(const DwarfEntryView& entry);

    /** The DW_OP_addr address of a variable's DW_AT_location. */
    static std::uint64_t getVariableAddress(const DwarfEntryView& entry);
    static DwarfReadResult<std::uint64_t> readVariableAddress(const DwarfEntryView& entry);

    /** DW_AT_decl_line. */
    static std::uint64_t getLine(const DwarfEntryView& entry);
    static DwarfReadResult<std::uint64_t> readLine(const DwarfEntryView& entry);

    /**
     * The entry offset that DW_AT_specification refers to. Plain references, verbose
     * references (the offset in braces) and DW_FORM_ref_addr references are followed;
     * nothing for another address form that names no entry.
     */
    static std::optional<std::uint64_t> getOffset(const DwarfEntryView& entry);
    static DwarfReadResult<std::optional<std::uint64_t>> readOffset(const DwarfEntryView& entry);

    /** The entry offset named by DW_AT_abstract_origin, in any form that names an entry. */
    static DwarfReadResult<std::uint64_t> readAbstractOrigin(const DwarfEntryView& entry);

    /** The offset of a plain reference "(0x... "name")". */
    static std::uint64_t getOffsetFromIndirectOrigin(std::string_view value);

    /** The quoted text of an attribute. */
    static std::string extractStringFromAttribute(const DwarfEntryView& entry, std::string_view name);
    static DwarfReadResult<std::string> readString(const DwarfEntryView& entry, std::string_view name);

    static std::string getName(const DwarfEntryView& entry);
    static std::string getFile(const DwarfEntryView& entry);

    /** The number that an entry's offset text denotes. */
    static std::uint64_t parseOffset(std::string_view offsetText);

private:
    struct NormalisedValue;

    static DwarfReadResult<NormalisedValue> readNormalised(const DwarfEntryView& entry, std::string_view name,
                                                            unsigned acceptedKinds);
    static DwarfReadResult<std::uint64_t> readAddress(const DwarfEntryView& entry, bool rightTag,
                                                      std::string_view name, unsigned acceptedKinds,
                                                      const LinePattern& pattern);
    [[noreturn]] static void raise(EDwarfReadFailure failure, const DwarfEntryView& entry, std::string_view name);
    template <class T>
    static T orRaise(const DwarfReadResult<T>& result, const DwarfEntryView& entry, std::string_view name);
};

}  // namespace quorvane::binarysize::dwarf
