#include "foundation/reflect/EnumUtils.hpp"

#include <algorithm>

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
    // ASCII texts, the common case, compare byte by byte: an ASCII character folds only onto
    // an ASCII letter. From the first byte beyond ASCII on, the general way decides.
    auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::size_t ascii = 0;
    const std::size_t common = std::min(left.size(), right.size());
    for (; ascii < common && isAscii(left[ascii]) && isAscii(right[ascii]); ++ascii) {
        if (lower(left[ascii]) != lower(right[ascii])) {
            return false;
        }
    }
    auto asciiFromThere = [&](std::string_view text) {
        return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(ascii), text.end(), isAscii);
    };
    if (asciiFromThere(left) && asciiFromThere(right)) {
        return left.size() == right.size();
    }
    std::size_t i = ascii;
    std::size_t j = ascii;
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
