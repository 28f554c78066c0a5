#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::foundation::text {

/** A colour of four 8-bit channels; alpha 255 is opaque. */
class Color {
public:
    static constexpr std::string_view TYPE_SIMPLE_NAME = "Color";
    static constexpr std::string_view TYPE_NAMESPACE = "halvenot.lib.commons.color";

    constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    /** The opaque colour of a packed 24-bit value: red in bits 16-23, green 8-15, blue 0-7. */
    static constexpr Color fromRgb(std::uint32_t rgb) {
        return Color(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb));
    }

    constexpr std::uint8_t getRed() const { return red_; }
    constexpr std::uint8_t getGreen() const { return green_; }
    constexpr std::uint8_t getBlue() const { return blue_; }
    constexpr std::uint8_t getAlpha() const { return alpha_; }
    /** The packed 24-bit value; alpha is not part of it. */
    constexpr std::uint32_t getRgb() const {
        return (std::uint32_t{red_} << 16) | (std::uint32_t{green_} << 8) | blue_;
    }

    constexpr bool operator==(const Color&) const = default;

private:
    std::uint8_t red_;
    std::uint8_t green_;
    std::uint8_t blue_;
    std::uint8_t alpha_;
};

}  // namespace quorvane::foundation::text
