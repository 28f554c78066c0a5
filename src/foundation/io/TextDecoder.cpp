#include "foundation/io/TextDecoder.hpp"

#include <cstdint>

#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::foundation::io {

namespace {

using quorvane::foundation::text::UnicodeUtils;

constexpr char32_t REPLACEMENT = UnicodeUtils::REPLACEMENT_CHARACTER;

std::uint32_t byteAt(std::string_view bytes, std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

/** The length of the sequence expected after a UTF-8 lead byte; 0 for a byte that leads none. */
std::size_t utf8SequenceLength(std::uint32_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

/** Whether `byte` may stand at `position` (1 to 3) of a sequence led by `lead`. */
bool continuesUtf8(std::uint32_t lead, std::size_t position, std::uint32_t byte) {
    std::uint32_t low = 0x80;
    std::uint32_t high = 0xBF;
    if (position == 1) {
        // the second byte excludes overlong forms, surrogates and values beyond U+10FFFF
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        } else if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    }
    return byte >= low && byte <= high;
}

/** The length of a valid but unfinished UTF-8 sequence at the end of the bytes (0 to 3). */
std::size_t incompleteUtf8Tail(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        std::size_t start = bytes.size() - back;
        std::uint32_t lead = byteAt(bytes, start);
        if ((lead & 0xC0) == 0x80) {
            continue;  // a continuation byte: the lead stands further back
        }
        if (utf8SequenceLength(lead) <= back) {
            return 0;
        }
        for (std::size_t position = 1; position < back; ++position) {
            if (!continuesUtf8(lead, position, byteAt(bytes, start + position))) {
                return 0;  // malformed already; more bytes cannot mend it
            }
        }
        return back;
    }
    return 0;
}

std::size_t decodeUtf8(std::string_view bytes, std::string& out, bool final) {
    std::size_t used = final ? bytes.size() : bytes.size() - incompleteUtf8Tail(bytes);
    std::string_view part = bytes.substr(0, used);
    if (UnicodeUtils::isValidUtf8(part)) {
        out.append(part);
    } else {
        out += UnicodeUtils::sanitizeUtf8(part);
    }
    return used;
}

std::size_t decodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, bool final) {
    auto unitAt = [&](std::size_t index) -> std::uint32_t {
        std::uint32_t first = byteAt(bytes, index);
        std::uint32_t second = byteAt(bytes, index + 1);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    std::size_t index = 0;
    while (index + 2 <= bytes.size()) {
        std::uint32_t unit = unitAt(index);
        if (unit < 0xD800 || unit > 0xDFFF) {
            UnicodeUtils::appendUtf8(out, unit);
            index += 2;
        } else if (unit >= 0xDC00) {
            UnicodeUtils::appendUtf8(out, REPLACEMENT);  // a low surrogate without its high one
            index += 2;
        } else if (index + 4 <= bytes.size()) {
            std::uint32_t low = unitAt(index + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                UnicodeUtils::appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                index += 4;
            } else {
                UnicodeUtils::appendUtf8(out, REPLACEMENT);  // the next unit is read on its own
                index += 2;
            }
        } else if (!final) {
            return index;  // the low surrogate may follow in the next bytes
        } else {
            UnicodeUtils::appendUtf8(out, REPLACEMENT);
            index += 2;
        }
    }
    if (index < bytes.size()) {
        if (!final) {
            return index;
        }
        UnicodeUtils::appendUtf8(out, REPLACEMENT);
    }
    return bytes.size();
}

std::size_t decodeUtf32(std::string_view bytes, bool bigEndian, std::string& out, bool final) {
    std::size_t index = 0;
    for (; index + 4 <= bytes.size(); index += 4) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint32_t byte = byteAt(bytes, index + (bigEndian ? i : 3 - i));
            value = (value << 8) | byte;
        }
        // appendUtf8 writes U+FFFD for surrogates and values beyond U+10FFFF
        UnicodeUtils::appendUtf8(out, value);
    }
    if (index < bytes.size()) {
        if (!final) {
            return index;
        }
        UnicodeUtils::appendUtf8(out, REPLACEMENT);
    }
    return bytes.size();
}

}  // namespace

std::size_t TextDecoder::decodeInto(std::string_view bytes, ETextEncoding encoding, std::string& out, bool final) {
    switch (encoding) {
        case ETextEncoding::UTF_16BE:
            return decodeUtf16(bytes, true, out, final);
        case ETextEncoding::UTF_16LE:
            return decodeUtf16(bytes, false, out, final);
        case ETextEncoding::UTF_32BE:
            return decodeUtf32(bytes, true, out, final);
        case ETextEncoding::UTF_32LE:
            return decodeUtf32(bytes, false, out, final);
        case ETextEncoding::UTF_8:
            break;
    }
    return decodeUtf8(bytes, out, final);
}

void TextDecoder::decode(std::string_view bytes, std::string& out) {
    if (pending_.empty()) {
        std::size_t used = decodeInto(bytes, encoding_, out, false);
        pending_.assign(bytes.substr(used));
        return;
    }
    // Only a few bytes wait; joining them with the next bytes keeps one decoding path.
    std::string joined = pending_;
    joined.append(bytes);
    std::size_t used = decodeInto(joined, encoding_, out, false);
    pending_.assign(std::string_view(joined).substr(used));
}

void TextDecoder::finish(std::string& out) {
    decodeInto(pending_, encoding_, out, true);
    pending_.clear();
}

std::string TextDecoder::decodeAll(std::string_view bytes, ETextEncoding encoding) {
    std::string out;
    out.reserve(encoding == ETextEncoding::UTF_8 ? bytes.size() : bytes.size() + bytes.size() / 2);
    decodeInto(bytes, encoding, out, true);
    return out;
}

std::string TextDecoder::decodeOwned(std::string&& bytes, ETextEncoding encoding) {
    if (encoding == ETextEncoding::UTF_8 && UnicodeUtils::isValidUtf8(bytes)) {
        return std::move(bytes);
    }
    return decodeAll(bytes, encoding);
}

}  // namespace quorvane::foundation::io
