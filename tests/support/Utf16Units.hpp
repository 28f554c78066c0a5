#pragma once

#include <string>
#include <string_view>

#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::tests::support {

/** The UTF-16 code units of a valid UTF-8 text, decoded the long way: the reference for orders. */
inline std::u16string utf16Units(std::string_view text) {
    std::u16string units;
    for (std::size_t index = 0; index < text.size();) {
        char32_t codePoint = quorvane::foundation::text::UnicodeUtils::decode(text, index);
        if (codePoint >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return units;
}

}  // namespace quorvane::tests::support
