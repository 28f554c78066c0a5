#include "foundation/reflect/EnumUtils.hpp"

#include <gtest/gtest.h>

#include "foundation/errors/AssertionError.hpp"
#include "foundation/reflect/EnumValueMap.hpp"

namespace quorvane_test_enums {

enum class EColor { RED, SKY, KILN, INK };
enum class EElement { Module, module_name, Function };
enum class ENothing {};

}  // namespace quorvane_test_enums

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane_test_enums::EColor> {
    static constexpr std::string_view typeName = "EColor";
    static constexpr std::array<std::string_view, 4> names = {"RED", "SKY", "KILN", "INK"};
};
template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane_test_enums::EElement> {
    static constexpr std::string_view typeName = "EElement";
    static constexpr std::array<std::string_view, 3> names = {"Module", "module_name", "Function"};
};
template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane_test_enums::ENothing> {
    static constexpr std::string_view typeName = "ENothing";
    static constexpr std::array<std::string_view, 0> names = {};
};

namespace {

using quorvane::foundation::errors::AssertionError;
using quorvane::foundation::reflect::EnumUtils;
using quorvane::foundation::reflect::EnumValueMap;
using quorvane_test_enums::EColor;
using quorvane_test_enums::EElement;
using quorvane_test_enums::ENothing;

TEST(EnumUtilsTest, FindsConstantsIgnoringCase) {
    struct Case {
        std::string_view name;
        std::optional<EColor> color;
    };
    const Case cases[] = {
        {"red", EColor::RED},           {"RED", EColor::RED},       {"Red", EColor::RED},
        {"red ", std::nullopt},          {"", std::nullopt},         {"re", std::nullopt},
        {"\u017Fky", EColor::SKY},       // long s upper-cases to S
        {"\u212Ailn", EColor::KILN},     // Kelvin sign lower-cases to k
        {"\u0131nk", EColor::INK},       // dotless i upper-cases to I
        {"\u0130NK", EColor::INK},       // dotted capital I lower-cases to i
        {"r\u00C9d", std::nullopt},
        // A character beyond ASCII after an ASCII start still folds.
        {"K\u0131LN", EColor::KILN},    {"ki\u017F", std::nullopt}, {"kil\u00F1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnumUtils::valueOfIgnoreCase<EColor>(c.name), c.color) << c.name;
    }
    EXPECT_THROW(EnumUtils::valueOfIgnoreCase<ENothing>("x"), AssertionError);
}

TEST(EnumUtilsTest, ValueMapMatchesExactly) {
    const EnumValueMap<EElement> map;
    EXPECT_EQ(map.valueOf("Module"), EElement::Module);
    EXPECT_EQ(map.valueOf("module"), std::nullopt);
    EXPECT_EQ(map.valueOf("module_name"), EElement::module_name);
    EXPECT_EQ(map.valueOf(""), std::nullopt);
}

}  // namespace
