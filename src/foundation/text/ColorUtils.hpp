#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/reflect/EnumTraits.hpp"
#include "foundation/text/Color.hpp"

namespace quorvane::foundation::text {

/** Conversions between colours and their two text forms: "#RRGGBB" and the ten named colours. */
class ColorUtils {
public:
    ColorUtils() = delete;

    /** The named colours, in declaration order. */
    enum class ENamedColors { RED, GREEN, BLUE, YELLOW, ORANGE, WHITE, BLACK, GRAY, CYAN, MAGENTA };

    /** The (opaque) colour of a named constant. */
    static Color getColor(ENamedColors color);

    /** "#" and the packed red, green and blue as six upper-case hexadecimal digits; alpha is dropped. */
    static std::string toHtmlString(const Color& color);

    /**
     * The opaque colour of "#" and six hexadecimal digits (either case), else the colour
     * whose name equals the text ignoring case, else none.
     */
    static std::optional<Color> fromString(std::string_view text);
};

}  // namespace quorvane::foundation::text

template <>
struct quorvane::foundation::reflect::EnumTraits<quorvane::foundation::text::ColorUtils::ENamedColors> {
    static constexpr std::string_view typeName = "ENamedColors";
    static constexpr std::array<std::string_view, 10> names = {"RED",   "GREEN", "BLUE", "YELLOW", "ORANGE",
                                                               "WHITE", "BLACK", "GRAY", "CYAN",   "MAGENTA"};
};
