#include "foundation/text/ColorUtils.hpp"

#include <array>
#include <cstdio>

#include <re2/re2.h>

#include "foundation/reflect/EnumUtils.hpp"

namespace quorvane::foundation::text {

namespace {

constexpr std::array<std::uint32_t, 10> NAMED_COLOR_RGB = {
    0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFC800, 0xFFFFFF, 0x000000, 0x808080, 0x00FFFF, 0xFF00FF,
};

const re2::RE2& htmlColorPattern() {
    static const re2::RE2 HTML_COLOR_PATTERN("#[0-9a-f]{6}", [] {
        re2::RE2::Options options;
        options.set_case_sensitive(false);
        return options;
    }());
    return HTML_COLOR_PATTERN;
}

}  // namespace

Color ColorUtils::getColor(ENamedColors color) {
    return Color::fromRgb(NAMED_COLOR_RGB[static_cast<std::size_t>(color)]);
}

std::string ColorUtils::toHtmlString(const Color& color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color.getRgb()));
    return text;
}

std::optional<Color> ColorUtils::fromString(std::string_view text) {
    if (re2::RE2::FullMatch(text, htmlColorPattern())) {
        return Color::fromRgb(static_cast<std::uint32_t>(std::stoul(std::string(text.substr(1)), nullptr, 16)));
    }
    if (auto named = quorvane::foundation::reflect::EnumUtils::valueOfIgnoreCase<ENamedColors>(text)) {
        return getColor(*named);
    }
    return std::nullopt;
}

}  // namespace quorvane::foundation::text
