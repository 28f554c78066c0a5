#pragma once

#include <array>

namespace quorvane::foundation::text {

/** Hexadecimal digits of ASCII text, of either case. */
class HexDigits {
public:
    HexDigits() = delete;

    /** The value of the character as a hexadecimal digit (0 to 15), or -1 when it is none. */
    static constexpr int valueOf(char c) { return VALUES[static_cast<unsigned char>(c)]; }

private:
    // A table rather than comparisons: number readers call this once per digit.
    static constexpr std::array<signed char, 256> VALUES = [] {
        std::array<signed char, 256> values{};
        values.fill(-1);
        for (int c = 0; c < 10; ++c) {
            values['0' + c] = static_cast<signed char>(c);
        }
        for (int c = 0; c < 6; ++c) {
            values['a' + c] = static_cast<signed char>(10 + c);
            values['A' + c] = static_cast<signed char>(10 + c);
        }
        return values;
    }();
};

}  // namespace quorvane::foundation::text
