#include "lib/commons/color/ColorUtils.hpp"

#include <array>
#include <cstdio>

#include <re2/re2.h>

#include "lib/commons/string/UnicodeUtils.hpp"

namespace halvenot::lib::commons::color {

namespace {

// Indexed by ENamedColors, so the order must match its declaration: ORANGE is 4 and gives
// 0xFFC800.
constexpr std::array<std::uint32_t, 10> NAMED_COLOR_RGB = {
    0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFC800, 0xFFFFFF, 0x000000, 0x808080, 0x00FFFF, 0xFF00FF,
};

// Compiled once, on first use, then shared by later calls.
const re2::RE2& htmlColorPattern() {
    static const re2::RE2 HTML_COLOR_PATTERN("#[0-9a-f]{6}", [] {
        re2::RE2::Options options;
        options.set_case_sensitive(false);
        return options;
    }());
    return HTML_COLOR_PATTERN;
}

char32_t asciiUpper(char32_t c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

// The ignore-case rule of the enumeration lookup for constant names, which are ASCII:
// characters match when equal, when their upper-case forms are equal, or when the
// lower-case forms of those are. Besides ASCII letters only four characters map onto
// an ASCII letter that way (dotless i, long s, dotted capital I, Kelvin sign).
bool charMatchesIgnoringCase(char32_t c, char name) {
    switch (c) {
        case U'\u0131':
        case U'\u0130':
            return name == 'I';
        case U'\u017F':
            return name == 'S';
        case U'\u212A':
            return name == 'K';
        default:
            return asciiUpper(c) == asciiUpper(static_cast<char32_t>(static_cast<unsigned char>(name)));
    }
}

bool equalsIgnoringCase(std::string_view text, std::string_view asciiName) {
    std::size_t index = 0;
    for (char name : asciiName) {
        if (index >= text.size() || !charMatchesIgnoringCase(string::UnicodeUtils::decode(text, index), name)) {
            return false;
        }
    }
    return index == text.size();
}

std::optional<ColorUtils::ENamedColors> namedColorIgnoringCase(std::string_view text) {
    for (ColorUtils::ENamedColors color : enums::enumValues<ColorUtils::ENamedColors>()) {
        if (equalsIgnoringCase(text, enums::enumName(color))) {
            return color;
        }
    }
    return std::nullopt;
}

}  // namespace

Color ColorUtils::getColor(ENamedColors color) {
    return Color::fromRgb(NAMED_COLOR_RGB[static_cast<std::size_t>(color)]);
}

std::string ColorUtils::toHtmlString(const Color& color) {
    // Fits "#", six digits and the terminator; getRgb() never exceeds 24 bits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color.getRgb()));
    return text;
}

std::optional<Color> ColorUtils::fromString(std::string_view text) {
    if (re2::RE2::FullMatch(text, htmlColorPattern())) {
        return Color::fromRgb(static_cast<std::uint32_t>(std::stoul(std::string(text.substr(1)), nullptr, 16)));
    }
    if (auto named = namedColorIgnoringCase(text)) {
        return getColor(*named);
    }
    return std::nullopt;
}

}  // namespace halvenot::lib::commons::color
