#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/io/ETextEncoding.hpp"
#include "foundation/io/InputStream.hpp"

namespace quorvane::foundation::text {

namespace detail {

template <class T>
concept HasToString = requires(const T& value) {
    { value.toString() } -> std::convertible_to<std::string>;
};

template <class T>
concept Dereferenceable = requires(const T& value) {
    static_cast<bool>(value);
    *value;
};

/** Appends the text form of a value: texts as they are, numbers in decimal, null as "null". */
template <class T>
void appendTextForm(std::string& out, const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out.append(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        out.append(value ? "true" : "false");
    } else if constexpr (std::is_same_v<T, char>) {
        out.push_back(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        out.append(std::to_string(value));
    } else if constexpr (HasToString<T>) {
        out.append(value.toString());
    } else if constexpr (Dereferenceable<T>) {
        if (value) {
            appendTextForm(out, *value);
        } else {
            out.append("null");
        }
    } else {
        static_assert(sizeof(T) == 0, "no text form for this type");
    }
}

}  // namespace detail

/**
 * Shared text operations. Lengths are counted in UTF-16 code units, comparisons are
 * exact; texts are UTF-8 and no operation cuts a UTF-8 sequence.
 */
class StringUtils {
public:
    StringUtils() = delete;

    static constexpr std::string_view ELLIPSIS = "\u2026";

    /**
     * The first byte from `position` to `end` that equals one of `Bytes`, or `end`. Tests
     * sixteen bytes (SSE2) or a 64-bit word per step, so line walks over report text cost a
     * fraction of a byte loop.
     */
    template <char... Bytes>
    static const char* findFirstByte(const char* position, const char* end) {
        static_assert(sizeof...(Bytes) > 0);
#if defined(__SSE2__)
        while (end - position >= 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(position));
            __m128i found = _mm_setzero_si128();
            ((found = _mm_or_si128(found, _mm_cmpeq_epi8(block, _mm_set1_epi8(Bytes)))), ...);
            if (int mask = _mm_movemask_epi8(found); mask != 0) {
                return position + std::countr_zero(static_cast<unsigned>(mask));
            }
            position += 16;
        }
#endif
        if constexpr (std::endian::native == std::endian::little) {
            while (end - position >= 8) {
                std::uint64_t word;
                std::memcpy(&word, position, sizeof(word));
                std::uint64_t found = (zeroBytes(word ^ broadcast(Bytes)) | ...);
                if (found != 0) {
                    return position + std::countr_zero(found) / 8;
                }
                position += 8;
            }
        }
        while (position != end && ((*position != Bytes) && ...)) {
            ++position;
        }
        return position;
    }

    /** The lines of the text (see LineSplitter) as views into it; none for the empty text. */
    static std::vector<std::string_view> splitLinesAsList(std::string_view text);
    /** The same lines as splitLinesAsList. */
    static std::vector<std::string_view> splitLines(std::string_view text) { return splitLinesAsList(text); }

    /** Every CR LF, CR, LF and NEL replaced by one replacement character. */
    static std::string replaceLineBreaks(std::string text, char32_t replacementCharacter);
    /** Every line break replaced by LF. */
    static std::string normalizeLineSeparatorsPlatformIndependent(std::string text) {
        return replaceLineBreaks(std::move(text), U'\n');
    }

    /** Whether the text is empty or holds white space only (UnicodeUtils::isWhitespace). */
    static bool isEmpty(std::string_view text);

    /** The text without the prefix when it starts with it, else the text. */
    static std::string_view stripPrefix(std::string_view text, std::string_view prefix) {
        return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
    }
    /** The text without the suffix when it ends with it, else the text. */
    static std::string_view stripSuffix(std::string_view text, std::string_view suffix) {
        return text.ends_with(suffix) ? text.substr(0, text.size() - suffix.size()) : text;
    }

    /**
     * The text when it is at most maxLength UTF-16 code units long, else its start
     * followed by the suffix, maxLength units in all. A character of two units that
     * would be cut in half is left out whole. An AssertionError
     * "Expected length >= suffix.length()" when maxLength is below the suffix's length.
     */
    static std::string truncate(std::string_view text, int maxLength, std::string_view suffix);
    /** truncate with the suffix "…" (U+2026). */
    static std::string truncateWithEllipsis(std::string_view text, int maxLength) {
        return truncate(text, maxLength, ELLIPSIS);
    }

    /** The text forms of the elements joined by the separator ("" for no elements). */
    template <class Range>
    static std::string concat(const Range& elements, std::string_view separator) {
        return concat(std::begin(elements), std::end(elements), separator);
    }
    /** The text forms of the elements from `first` to `last` joined by the separator. */
    template <class Iterator, class Sentinel>
    static std::string concat(Iterator first, Sentinel last, std::string_view separator) {
        std::string out;
        for (bool leading = true; first != last; ++first, leading = false) {
            if (!leading) {
                out.append(separator);
            }
            detail::appendTextForm(out, *first);
        }
        return out;
    }

    /** Whether the text contains at least one of the candidates (the empty one always). */
    template <class... Candidates>
    static bool containsOneOf(std::string_view text, const Candidates&... candidates) {
        return (... || (text.find(std::string_view(candidates)) != std::string_view::npos));
    }

    /** All remaining bytes of the stream as UTF-8 (no byte-order-mark handling); the stream stays open. */
    static std::string fromInputStream(quorvane::foundation::io::InputStream& stream);

    /**
     * The bytes as text: a leading byte-order mark selects UTF-32BE, UTF-32LE, UTF-16BE,
     * UTF-16LE or UTF-8 and is dropped; without one the default encoding is used.
     * Malformed sequences become U+FFFD, so the result is always valid UTF-8.
     */
    static std::string bytesToString(std::string_view bytes, quorvane::foundation::io::ETextEncoding defaultEncoding = quorvane::foundation::io::ETextEncoding::UTF_8);

    /** The same for bytes the caller gives away: valid UTF-8 is returned without a copy. */
    template <class Bytes>
        requires(std::same_as<Bytes, std::string> && !std::is_reference_v<Bytes>)
    static std::string bytesToString(Bytes&& bytes, quorvane::foundation::io::ETextEncoding defaultEncoding = quorvane::foundation::io::ETextEncoding::UTF_8) {
        return decodeOwnedBytes(std::move(bytes), defaultEncoding);
    }

private:
    static std::string decodeOwnedBytes(std::string&& bytes, quorvane::foundation::io::ETextEncoding defaultEncoding);

    static constexpr std::uint64_t broadcast(char byte) {
        return 0x0101010101010101ULL * static_cast<unsigned char>(byte);
    }

    /** The high bit of every zero byte of the word, exactly (no false hits after a zero). */
    static constexpr std::uint64_t zeroBytes(std::uint64_t word) {
        constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7FULL;
        return ~(((word & LOW_SEVEN) + LOW_SEVEN) | word | LOW_SEVEN);
    }
};

}  // namespace quorvane::foundation::text
