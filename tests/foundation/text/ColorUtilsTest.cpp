#include "foundation/text/ColorUtils.hpp"

#include <gtest/gtest.h>

namespace {

using quorvane::foundation::text::Color;
using quorvane::foundation::text::ColorUtils;
using quorvane::foundation::reflect::enumName;
using quorvane::foundation::reflect::enumValues;

std::string read(std::string_view text) {
    auto color = ColorUtils::fromString(text);
    if (!color) {
        return "none";
    }
    return ColorUtils::toHtmlString(*color) + "/" + std::to_string(color->getAlpha());
}

TEST(ColorUtilsTest, ReadsHexadecimalFormsAndNames) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"#ff8000", "#FF8000/255"}, {"#FF8000", "#FF8000/255"}, {"#Ff8000", "#FF8000/255"},
        {"#000000", "#000000/255"}, {"red", "#FF0000/255"},     {"RED", "#FF0000/255"},
        {"Red", "#FF0000/255"},     {"gray", "#808080/255"},    {"orange", "#FFC800/255"},
        {"green", "#00FF00/255"},   {"wh\u0131te", "#FFFFFF/255"},  // dotless i upper-cases to I
        {"FF8000", "none"},         {"0xFF8000", "none"},       {"#F80", "none"},
        {"#FF8000FF", "none"},      {" #FF8000", "none"},       {"#FF8000 ", "none"},
        {"#GG8000", "none"},        {"red ", "none"},           {"grey", "none"},
        {"pink", "none"},           {"", "none"},               {"r\u00E9d", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text), c.expected) << c.text;
    }
}

TEST(ColorUtilsTest, WritesUpperCaseDigitsWithoutAlpha) {
    EXPECT_EQ(ColorUtils::toHtmlString(Color(255, 128, 0)), "#FF8000");
    EXPECT_EQ(ColorUtils::toHtmlString(Color(0, 0, 255)), "#0000FF");
    auto translucent = ColorUtils::fromString(ColorUtils::toHtmlString(Color(1, 2, 3, 4)));
    ASSERT_TRUE(translucent);
    EXPECT_EQ(*translucent, Color(1, 2, 3, 255));
}

TEST(ColorUtilsTest, EveryNamedColourSurvivesBothTextForms) {
    for (auto named : enumValues<ColorUtils::ENamedColors>()) {
        Color color = ColorUtils::getColor(named);
        EXPECT_EQ(color.getAlpha(), 255);
        EXPECT_EQ(ColorUtils::fromString(ColorUtils::toHtmlString(color)), color) << enumName(named);
        EXPECT_EQ(ColorUtils::fromString(enumName(named)), color) << enumName(named);
    }
}

}  // namespace
