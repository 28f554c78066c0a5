#include "foundation/reflect/EnumUtils.hpp"

#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::foundation::reflect {

namespace {

using quorvane::foundation::text::UnicodeUtils;

/**
 * The character that stands for `c` when case is ignored: the lower case of its upper
 * case. Besides the ASCII letters, the few characters whose case forms are ASCII fold
 * onto them (dotless i, dotted capital I, long s, Kelvin sign); any other character
 * stands for itself, which suffices because constant names are ASCII.
 */
char32_t fold(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c - U'A' + U'a';
    }
    switch (c) {
        case U'\u0131':  // dotless i: upper case I
        case U'\u0130':  // capital I with dot: lower case i
            return U'i';
        case U'\u017F':  // long s: upper case S
            return U's';
        case U'\u212A':  // Kelvin sign: lower case k
            return U'k';
        default:
            return c;
    }
}

}  // namespace

bool EnumUtils::equalsIgnoreCase(std::string_view left, std::string_view right) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        char32_t a = UnicodeUtils::decode(left, i);
        char32_t b = UnicodeUtils::decode(right, j);
        if (a != b && fold(a) != fold(b)) {
            return false;
        }
    }
    return i == left.size() && j == right.size();
}

}  // namespace quorvane::foundation::reflect
