#include "formats/jacoco/XmlNameUnescaper.hpp"

#include <array>
#include <cstddef>
#include <optional>

#include "foundation/text/HexDigits.hpp"
#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::formats::jacoco {

namespace {

struct NamedEntity {
    std::string_view text;
    char character;
};

constexpr std::array<NamedEntity, 5> NAMED_ENTITIES = {{
    {"&quot;", '"'},
    {"&amp;", '&'},
    {"&lt;", '<'},
    {"&gt;", '>'},
    {"&apos;", '\''},
}};

constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

int digitValue(char character, int base) {
    if (base == 16) {
        return quorvane::foundation::text::HexDigits::valueOf(character);
    }
    return character >= '0' && character <= '9' ? character - '0' : -1;
}

/** The numeric reference at `position` ("&#..."): its length and code point, when it names a scalar value. */
std::optional<std::pair<std::size_t, char32_t>> numericReference(std::string_view text, std::size_t position) {
    std::size_t cursor = position + 2;
    int base = 10;
    if (cursor < text.size() && (text[cursor] == 'x' || text[cursor] == 'X')) {
        base = 16;
        ++cursor;
    }
    std::size_t firstDigit = cursor;
    char32_t value = 0;
    bool tooLarge = false;
    int digit = 0;
    while (cursor < text.size() && (digit = digitValue(text[cursor], base)) >= 0) {
        // Past the largest code point the value only matters as "too large"; this also keeps it from wrapping.
        value = tooLarge ? value : value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
        tooLarge = tooLarge || value > MAX_CODE_POINT;
        ++cursor;
    }
    if (cursor == firstDigit || cursor == text.size() || text[cursor] != ';') {
        return std::nullopt;
    }
    if (tooLarge || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return std::make_pair(cursor + 1 - position, value);
}

}  // namespace

std::string XmlNameUnescaper::unescape(std::string_view text) {
    std::size_t ampersand = text.find('&');
    if (ampersand == std::string_view::npos) {
        return std::string(text);
    }
    std::string result(text.substr(0, ampersand));
    std::size_t position = ampersand;
    while (position < text.size()) {
        if (text[position] != '&') {
            std::size_t next = text.find('&', position);
            std::size_t end = next == std::string_view::npos ? text.size() : next;
            result.append(text.substr(position, end - position));
            position = end;
            continue;
        }
        std::string_view rest = text.substr(position);
        bool resolved = false;
        for (const NamedEntity& entity : NAMED_ENTITIES) {
            if (rest.starts_with(entity.text)) {
                result.push_back(entity.character);
                position += entity.text.size();
                resolved = true;
                break;
            }
        }
        if (!resolved && rest.starts_with("&#")) {
            if (auto reference = numericReference(text, position)) {
                quorvane::foundation::text::UnicodeUtils::appendUtf8(result, reference->second);
                position += reference->first;
                resolved = true;
            }
        }
        if (!resolved) {
            result.push_back('&');
            ++position;
        }
    }
    return result;
}

}  // namespace quorvane::formats::jacoco
