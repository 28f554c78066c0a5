/*
 * Checks the reflective text form of records, arrays, lists and absent values, and the helpers
 * that collect fields and add array elements. The sample types describe their own fields through
 * describeRecord, and the expected strings show which of those fields appear and in what order.
 */
#include "commons/lang/ToStringHelpers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "lib/commons/collections/CompactLines.hpp"

namespace quorvane::commons::lang::text_form_test {

using halvenot::lib::commons::reflect::field;
using halvenot::lib::commons::reflect::record;
using halvenot::lib::commons::reflect::valueRefOf;

// Mixes ordinary fields with an absent optional, a static constant and a transient field, to show
// which of them reach the text form.
struct Sample {
    std::string name = "a";
    int count = 3;
    std::optional<std::string> note;
    static constexpr int SHARED = 1;
    int cache = 7;

    static constexpr auto describeRecord() {
        return record<Sample>("Sample", "quorvane.test")
            .withFields(field<&Sample::name>("name"), field<&Sample::count>("count"), field<&Sample::note>("note"),
                        field<&Sample::SHARED>("SHARED"), field<&Sample::cache>("cache").transient());
    }
};

// Alpha and Zeta differ in letter case to pin down the sort order; the other fields hold nested
// values.
struct Cased {
    int alpha = 1;
    int Zeta = 2;
    std::vector<Sample> samples;
    halvenot::lib::commons::collections::CompactLines lines{1, 2};

    static constexpr auto describeRecord() {
        return record<Cased>("Cased", "quorvane.test")
            .withFields(field<&Cased::alpha>("alpha"), field<&Cased::Zeta>("Zeta"), field<&Cased::samples>("samples"),
                        field<&Cased::lines>("lines"));
    }
};

struct Empty {
    static constexpr auto describeRecord() { return record<Empty>("Empty", "quorvane.test"); }
};

TEST(ToStringHelpersTest, ReflectiveTextForms) {
    Sample sample;
    // Fields are sorted by name rather than kept in description order. The static SHARED is left
    // out, the transient cache is kept, and the absent note prints as null.
    EXPECT_EQ(ToStringHelpers::toReflectiveString(sample), "Sample{cache=7, count=3, name=a, note=null}");
    EXPECT_EQ(ToStringHelpers::toReflectiveString(std::optional<Sample>()), "null{}");
    EXPECT_EQ(ToStringHelpers::toReflectiveString(Empty{}), "Empty{}");
    EXPECT_EQ(ToStringHelpers::toReflectiveString(std::array<int, 3>{1, 2, 3}), "int[]{1, 2, 3}");
    EXPECT_EQ(ToStringHelpers::toReflectiveString(std::array<int, 0>{}), "int[]{}");
    std::array<std::array<int, 2>, 2> nested = {{{1, 2}, {3, 4}}};
    // The outermost array uses braces and the inner ones use brackets.
    EXPECT_EQ(ToStringHelpers::toReflectiveString(nested), "int[][]{[1, 2], [3, 4]}");
    std::vector<std::optional<std::string>> list = {"a", std::nullopt};
    EXPECT_EQ(ToStringHelpers::toReflectiveString(list), "vector{a, null}");

    Cased cased;
    cased.samples.emplace_back();
    // Sorting is case-sensitive, so the uppercase Zeta comes before alpha. The CompactLines value
    // prints its own text without brackets, while the list is bracketed and its records are
    // expanded in full.
    EXPECT_EQ(ToStringHelpers::toReflectiveString(cased),
              "Cased{Zeta=2, alpha=1, lines=1,2, samples=[Sample{cache=7, count=3, name=a, note=null}]}");
}

TEST(ToStringHelpersTest, FieldsAndArrayElements) {
    Sample sample;
    auto fields = ToStringHelpers::getAllProperInstanceFields(valueRefOf(sample));
    std::vector<std::string_view> names;
    for (const auto* f : fields) {
        names.push_back(f->name);
    }
    // Here the description order is kept, so the sorting seen in the text form is not done by this
    // method.
    EXPECT_EQ(names, (std::vector<std::string_view>{"name", "count", "note", "cache"}));

    ToStringHelper builder("X");
    // A record is not an array, which makes the argument illegal; the absent array below has the
    // right type but no value, and fails as a null reference instead.
    EXPECT_THROW(ToStringHelpers::addArrayElements(builder, valueRefOf(sample)),
                 halvenot::lib::commons::error::IllegalArgumentException);
    EXPECT_THROW(ToStringHelpers::addArrayElements(builder, valueRefOf(std::optional<std::array<int, 1>>())),
                 halvenot::lib::commons::error::NullReferenceException);
}

}  // namespace quorvane::commons::lang::text_form_test
