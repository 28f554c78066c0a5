#include "foundation/text/UnicodeUtils.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quorvane::foundation::text {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code points whose digit value is 0 in each run of ten decimal digits of the
// basic multilingual plane (Unicode category Nd).
constexpr std::array<char32_t, 37> DIGIT_ZEROS = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6,
    0x0C66, 0x0CE6, 0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0,
    0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620,
    0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10,
};

}  // namespace

char32_t UnicodeUtils::decode(std::string_view text, std::size_t& index, bool* valid) {
    auto malformed = [valid]() {
        if (valid != nullptr) {
            *valid = false;
        }
        return REPLACEMENT_CHARACTER;
    };
    auto byte = static_cast<unsigned char>(text[index]);
    if (byte < 0x80) {
        ++index;
        return byte;
    }
    std::size_t length;
    char32_t codePoint;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
        length = 2;
        codePoint = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        length = 3;
        codePoint = byte & 0x0F;
        if (byte == 0xE0) {
            lowest = 0xA0;
        } else if (byte == 0xED) {
            highest = 0x9F;  // no surrogates
        }
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        length = 4;
        codePoint = byte & 0x07;
        if (byte == 0xF0) {
            lowest = 0x90;
        } else if (byte == 0xF4) {
            highest = 0x8F;
        }
    } else {
        ++index;
        return malformed();
    }
    std::size_t position = index + 1;
    for (std::size_t i = 1; i < length; ++i, ++position) {
        if (position >= text.size()) {
            index = position;
            return malformed();
        }
        auto next = static_cast<unsigned char>(text[position]);
        unsigned char low = i == 1 ? lowest : 0x80;
        unsigned char high = i == 1 ? highest : 0xBF;
        if (next < low || next > high) {
            index = position;
            return malformed();
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    index = position;
    return codePoint;
}

void UnicodeUtils::appendUtf8(std::string& out, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = REPLACEMENT_CHARACTER;
    }
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string UnicodeUtils::toUtf8(char32_t codePoint) {
    std::string text;
    appendUtf8(text, codePoint);
    return text;
}

std::size_t UnicodeUtils::asciiPrefixLength(std::string_view bytes) {
    // Eight bytes at a time, four words per step: report text is nearly all ASCII, and a
    // word test is far cheaper than a byte test per character.
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    std::size_t index = 0;
    auto word = [data](std::size_t at) {
        std::uint64_t value;
        std::memcpy(&value, data + at, sizeof(value));
        return value;
    };
    while (index + 32 <= size &&
           ((word(index) | word(index + 8) | word(index + 16) | word(index + 24)) & HIGH_BITS) == 0) {
        index += 32;
    }
    while (index + 8 <= size && (word(index) & HIGH_BITS) == 0) {
        index += 8;
    }
    while (index < size && static_cast<unsigned char>(data[index]) < 0x80) {
        ++index;
    }
    return index;
}

bool UnicodeUtils::isValidUtf8(std::string_view bytes) {
    std::size_t index = 0;
    while (index < bytes.size()) {
        if (static_cast<unsigned char>(bytes[index]) < 0x80) {
            index += asciiPrefixLength(bytes.substr(index));
            continue;
        }
        bool valid = true;
        decode(bytes, index, &valid);
        if (!valid) {
            return false;
        }
    }
    return true;
}

std::string UnicodeUtils::sanitizeUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 16);
    std::size_t index = 0;
    while (index < bytes.size()) {
        std::size_t start = index;
        if (static_cast<unsigned char>(bytes[index]) < 0x80) {
            // copy a run of ASCII in one piece
            index += asciiPrefixLength(bytes.substr(index));
            out.append(bytes.substr(start, index - start));
            continue;
        }
        bool valid = true;
        decode(bytes, index, &valid);
        if (!valid) {
            appendUtf8(out, REPLACEMENT_CHARACTER);
        } else {
            out.append(bytes.substr(start, index - start));
        }
    }
    return out;
}

bool UnicodeUtils::isWhitespace(char32_t c) {
    if (c <= 0x20) {
        return c == 0x20 || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
    }
    switch (c) {
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A && c != 0x2007;
    }
}

int UnicodeUtils::decimalDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    auto next = std::upper_bound(DIGIT_ZEROS.begin(), DIGIT_ZEROS.end(), c);
    if (next == DIGIT_ZEROS.begin()) {
        return -1;
    }
    char32_t zero = *(next - 1);
    return c - zero < 10 ? static_cast<int>(c - zero) : -1;
}

std::size_t UnicodeUtils::utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (unsigned char byte : text) {
        if (!isContinuation(byte)) {
            length += byte >= 0xF0 ? 2 : 1;
        }
    }
    return length;
}

}  // namespace quorvane::foundation::text
