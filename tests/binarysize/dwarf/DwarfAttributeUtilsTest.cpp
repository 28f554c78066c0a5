#include "binarysize/dwarf/DwarfAttributeUtils.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "binarysize/dwarf/DwarfDebuggingInformationEntry.hpp"
#include "foundation/errors/Exceptions.hpp"

namespace {

using quorvane::foundation::errors::Throwable;
using quorvane::binarysize::dwarf::DwarfAttribute;
using quorvane::binarysize::dwarf::DwarfAttributeUtils;
using quorvane::binarysize::dwarf::DwarfDebuggingInformationEntry;
using quorvane::binarysize::dwarf::DwarfTagTypes;
using quorvane::binarysize::dwarf::DwarfValueTypes;
using quorvane::binarysize::dwarf::EDwarfTagType;
using quorvane::binarysize::dwarf::EDwarfValueType;
using Entry = DwarfDebuggingInformationEntry;

Entry entryWith(const char* tag, const char* attribute, const char* value) {
    return Entry("0x0000002a", tag, {{attribute, value}}, {});
}

/** The reader's answer, or the failure as "TypeName" / "TypeName: message". */
std::string outcome(const std::function<std::string()>& read) {
    try {
        return read();
    } catch (const Throwable& error) {
        return error.toString();
    }
}

std::string hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%#llx", static_cast<unsigned long long>(value));
    return text;
}

struct Case {
    const char* tag;
    const char* value;
    const char* expected;
};

TEST(DwarfAttributeUtilsTest, ReadsFunctionAddresses) {
    const Case cases[] = {
        {"DW_TAG_subprogram", "(0x0000000100000440)", "0x100000440"},
        {"DW_TAG_inlined_subroutine", "[DW_FORM_addr]\t(0x0000000100000440)", "0x100000440"},
        {"DW_TAG_subprogram", "[DW_FORM_addrx]\t(indexed (00000002) address = 0x0000000000401130)", "0x401130"},
        {"DW_TAG_subprogram", "(indexed (00000002) address = 0x0000000000401130)", "IllegalStateException"},
        {"DW_TAG_subprogram", "[DW_FORM_addrx]\t(indexed (00000002) address = <unresolved>)", "IllegalStateException"},
        {"DW_TAG_subprogram", "(0x00000001000004A0)", "IllegalStateException"},
        {"DW_TAG_subprogram", "(0xffffffffffffffff)", "0xffffffffffffffff"},
        {"DW_TAG_subprogram", "(0x10000000000000000)", "NumberFormatException"},
        {"DW_TAG_subprogram", "[DW_FORM_data4]\t(0x10)", "IllegalStateException"},
        {"DW_TAG_variable", "(0x10)", "IllegalArgumentException"},
    };
    for (const auto& c : cases) {
        Entry entry = entryWith(c.tag, "DW_AT_low_pc", c.value);
        std::string result = outcome([&] { return hex(DwarfAttributeUtils::getFunctionAddress(entry)); });
        EXPECT_EQ(result.substr(0, result.find(':')), c.expected) << c.value;
    }
}

TEST(DwarfAttributeUtilsTest, ReadsVariableAddresses) {
    const Case cases[] = {
        {"DW_TAG_variable", "(DW_OP_addr 0x100002000)", "0x100002000"},
        {"DW_TAG_variable", "[DW_FORM_exprloc]\t(DW_OP_addr 0x100002000)", "0x100002000"},
        {"DW_TAG_variable", "[DW_FORM_exprloc]\t(DW_OP_addr 0x2000, DW_OP_GNU_push_tls_address)", "0x2000"},
        {"DW_TAG_variable", "(DW_OP_addr 0x2000, DW_OP_stack_value)", "0x2000"},
        {"DW_TAG_variable", "[DW_FORM_block1]\t(DW_OP_addr 0x2000)", "0x2000"},
        {"DW_TAG_variable", "(DW_OP_fbreg -4)", "IllegalStateException"},
        {"DW_TAG_variable", "(DW_OP_addrx 0x0)", "IllegalStateException"},
        {"DW_TAG_variable", "(0x00000000: \n   [0x1, 0x2): DW_OP_addr 0x2000)", "IllegalStateException"},
        {"DW_TAG_variable", "[DW_FORM_exprloc]\t(DW_OP_fbreg -4)", "IllegalStateException"},
        {"DW_TAG_variable", "[DW_FORM_strp]\t( .debug_str[0x1] = \"x\")", "IllegalStateException"},
        {"DW_TAG_member", "(DW_OP_addr 0x2000)", "IllegalArgumentException"},
    };
    for (const auto& c : cases) {
        Entry entry = entryWith(c.tag, "DW_AT_location", c.value);
        std::string result = outcome([&] { return hex(DwarfAttributeUtils::getVariableAddress(entry)); });
        EXPECT_EQ(result.substr(0, result.find(':')), c.expected) << c.value;
    }
}

TEST(DwarfAttributeUtilsTest, ReadsLinesOffsetsAndStrings) {
    struct ReaderCase {
        const char* attribute;
        const char* value;
        const char* expected;
    };
    auto line = [](const Entry& entry) { return std::to_string(DwarfAttributeUtils::getLine(entry)); };
    auto offset = [](const Entry& entry) {
        auto value = DwarfAttributeUtils::getOffset(entry);
        return value ? hex(*value) : std::string("nothing");
    };
    auto name = [](const Entry& entry) { return DwarfAttributeUtils::getName(entry); };
    auto file = [](const Entry& entry) { return DwarfAttributeUtils::getFile(entry); };
    const std::pair<std::function<std::string(const Entry&)>, std::vector<ReaderCase>> readers[] = {
        {line,
         {{"DW_AT_decl_line", "(12)", "12"},
          {"DW_AT_decl_line", "[DW_FORM_data1]\t(12)", "12"},
          {"DW_AT_decl_line", "[DW_FORM_udata]\t(0012)", "12"},
          {"DW_AT_decl_line", "(18446744073709551615)", "18446744073709551615"},
          {"DW_AT_decl_line", "(18446744073709551616)", "NumberFormatException"},
          {"DW_AT_decl_line", "(0x0c)", "IllegalStateException"},
          {"DW_AT_decl_file", "(12)", "NullReferenceException"}}},
        {offset,
         {{"DW_AT_specification", "(0x0000004f \"instances\")", "0x4f"},
          {"DW_AT_specification", "[DW_FORM_ref4]\t(cu + 0x0043 => {0x00000043} \"int\")", "0x43"},
          {"DW_AT_specification", "[DW_FORM_ref_addr]\t(0x000000000000004f \"instances\")", "0x4f"},
          {"DW_AT_specification", "[DW_FORM_ref4]\t(cu + 0x1 => {0x00000043} \"a => {0x00000099} \"b\")", "0x99"},
          {"DW_AT_specification", "[DW_FORM_ref_addr]\t(0x00000000000000ff)", "nothing"},
          {"DW_AT_specification", "(0x0000000100000000 \"far\")", "0x100000000"},
          {"DW_AT_specification", "[DW_FORM_ref4]\t(0x00000043)", "IllegalStateException"},
          {"DW_AT_specification", "(0x0000004f)", "IllegalStateException"}}},
        {name,
         {{"DW_AT_name", "(\"main\")", "main"},
          {"DW_AT_name", "[DW_FORM_strp]\t( .debug_str[0x00000052] = \"compute\")", "compute"},
          {"DW_AT_name", "[DW_FORM_strx1]\t(indexed (00000003) string = \"main\")", "main"},
          {"DW_AT_name", "[DW_FORM_string]\t(\"operator\"\"\")", "operator\"\""},
          {"DW_AT_name", "(\"say \"hi\"\")", "say \"hi\""},
          {"DW_AT_name", "(\"\")", "IllegalStateException"},
          {"DW_AT_name", "(0x01)", "IllegalStateException"},
          {"DW_AT_name", "[DW_FORM_strp]\t(0x01)", "IllegalStateException"}}},
        {file,
         {{"DW_AT_decl_file", "(\"/tmp/fx/a.c\")", "/tmp/fx/a.c"},
          {"DW_AT_decl_file", "[DW_FORM_implicit_const]\t(\"/tmp/fx/g.c\")", "/tmp/fx/g.c"},
          {"DW_AT_decl_file", "[DW_FORM_data1]\t(\"/tmp/fx/g.c\")", "/tmp/fx/g.c"},
          {"DW_AT_decl_file", "[DW_FORM_data1]\t(0x00)", "IllegalStateException"},
          {"DW_AT_decl_file", "[DW_FORM_ref4]\t(cu + 0x1 => {0x1} \"x\")", "IllegalStateException"}}},
    };
    for (const auto& [read, cases] : readers) {
        for (const auto& c : cases) {
            Entry entry = entryWith("DW_TAG_subprogram", c.attribute, c.value);
            std::string result = outcome([&] { return read(entry); });
            EXPECT_EQ(result.substr(0, result.find(':')), c.expected) << c.attribute << " " << c.value;
        }
    }
}

TEST(DwarfAttributeUtilsTest, FailuresNameTheAttributeAndTheEntry) {
    Entry entry = entryWith("DW_TAG_subprogram", "DW_AT_decl_line", "[DW_FORM_strp]\t( .debug_str[0x1] = \"x\")");
    std::string text = entry.toString();
    EXPECT_EQ(outcome([&] { return DwarfAttributeUtils::getName(entry); }),
              "NullReferenceException: DW_AT_name not found in " + text);
    EXPECT_EQ(outcome([&] { return std::to_string(DwarfAttributeUtils::getLine(entry)); }),
              "IllegalStateException: DW_AT_decl_line has not the expected format in " + text);
}

TEST(DwarfAttributeUtilsTest, NormalisesVerboseValues) {
    Entry entry("0x0000002a", "DW_TAG_subprogram",
                {{"DW_AT_type", "[DW_FORM_ref4]\t(cu + 0x0043 => {0x00000043} \"int\")"},
                 {"DW_AT_name", "[DW_FORM_strp]\t( .debug_str[0x1] = \"main\")"},
                 {"DW_AT_location", "[DW_FORM_exprloc]\t(DW_OP_addr 0x10, DW_OP_stack_value)"},
                 {"DW_AT_decl_line", "[DW_FORM_sdata]\t(7)"},
                 {"DW_AT_high_pc", "(0x20)"},
                 {"DW_AT_ranges", "[DW_FORM_sec_offset]\t(0x0\n [0x1, 0x2))"}},
                {});
    using T = EDwarfValueType;
    EXPECT_EQ(DwarfAttributeUtils::getAttribute(entry, "DW_AT_type", {T::REFERENCE}),
              DwarfAttribute(T::REFERENCE, "(0x00000043 \"int\")"));
    EXPECT_EQ(DwarfAttributeUtils::getAttribute(entry, "DW_AT_name", {T::STRING}),
              DwarfAttribute(T::STRING, "(\"main\")"));
    EXPECT_EQ(DwarfAttributeUtils::getAttribute(entry, "DW_AT_location", {T::EXPRLOC}),
              DwarfAttribute(T::EXPRLOC, "(DW_OP_addr 0x10)"));
    EXPECT_EQ(DwarfAttributeUtils::getAttribute(entry, "DW_AT_decl_line", {}), DwarfAttribute(T::EMPTY, "(7)"));
    EXPECT_EQ(DwarfAttributeUtils::getAttribute(entry, "DW_AT_high_pc", {}), DwarfAttribute(T::EMPTY, "(0x20)"));
    EXPECT_EQ(DwarfAttributeUtils::getAttribute(entry, "DW_AT_ranges", {}),
              DwarfAttribute(T::EMPTY, "[DW_FORM_sec_offset]\t(0x0\n [0x1, 0x2))"));  // spans lines: as stored
    EXPECT_EQ(DwarfAttributeUtils::getOffsetFromIndirectOrigin("(0x000000c4 \"compute\")"), 0xc4U);
    EXPECT_TRUE(DwarfAttributeUtils::isArtificial(entryWith("DW_TAG_variable", "DW_AT_artificial", "(false)")));
}

TEST(DwarfAttributeUtilsTest, KindsAndTagsByPrefix) {
    using T = EDwarfValueType;
    const std::pair<const char*, T> kinds[] = {
        {"addr", T::ADDRESS},         {"addrx3", T::ADDRESS},      {"ref_addr", T::ADDRESS},
        {" addrx ", T::ADDRESS},      {"ref4", T::REFERENCE},      {"ref_udata", T::REFERENCE},
        {"ref_sig8", T::REFERENCE},   {"data16", T::DATA},         {"string", T::STRING},
        {"strx1", T::STRING},         {"strp_sup", T::STRING},     {"exprloc", T::EXPRLOC},
        {"udata", T::EMPTY},          {"implicit_const", T::EMPTY}, {"line_strp", T::EMPTY},
        {"flag_present", T::EMPTY},   {"block1", T::EMPTY},        {"", T::EMPTY},
    };
    for (const auto& [form, kind] : kinds) {
        EXPECT_EQ(DwarfValueTypes::getDwarfValueType(form), kind) << form;
    }
    using G = EDwarfTagType;
    const std::pair<const char*, std::optional<G>> tags[] = {
        {"DW_TAG_subprogram", G::SUBPROGRAM},
        {"DW_TAG_subprogram_x", G::SUBPROGRAM},
        {"DW_TAG_variable", G::VARIABLE},
        {"DW_TAG_inlined_subroutine", G::INLINED_SUBROUTINE},
        {"DW_TAG_member", std::nullopt},
        {"DW_TAG_subprogra", std::nullopt},
    };
    for (const auto& [tag, type] : tags) {
        EXPECT_EQ(DwarfTagTypes::getDwarfTagType(tag), type) << tag;
    }
}

}  // namespace
