#pragma once

#include <string>
#include <string_view>

namespace quorvane::formats::jacoco {

/**
 * Resolves the escapes of an XML attribute value taken straight from the report text, in
 * one pass from left to right (a resolved text is not looked at again): the five
 * predefined entities and numeric character references ("&#" decimal or "&#x"/"&#X"
 * hexadecimal digits, then ";"). Everything else stays as written, also references
 * without their semicolon and references that name no Unicode scalar value (surrogates,
 * values above U+10FFFF), so the result is valid UTF-8 whenever the input is.
 */
class XmlNameUnescaper {
public:
    XmlNameUnescaper() = delete;

    static std::string unescape(std::string_view text);
};

}  // namespace quorvane::formats::jacoco
