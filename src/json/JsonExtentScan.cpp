#include "json/JsonExtentScan.hpp"

#include "json/JsonStringScan.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvane::json {

void JsonExtentScan::begin(char opening) {
    depth_ = 1;
    arrays_ = opening == '[' ? 1U : 0U;
    inString_ = false;
    escaped_ = false;
    unsupported_ = false;
}

const char* JsonExtentScan::nextStructural(const char* p, const char* end) {
#ifdef __SSE2__
    const __m128i doubleQuote = _mm_set1_epi8('"');
    const __m128i singleQuote = _mm_set1_epi8('\'');
    const __m128i slash = _mm_set1_epi8('/');
    // '[' and ']' are '{' and '}' without bit 0x20.
    const __m128i lowerCase = _mm_set1_epi8(0x20);
    const __m128i openBrace = _mm_set1_epi8('{');
    const __m128i closeBrace = _mm_set1_epi8('}');
    for (; end - p >= 16; p += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i folded = _mm_or_si128(block, lowerCase);
        __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, doubleQuote), _mm_cmpeq_epi8(block, singleQuote)),
            _mm_or_si128(_mm_cmpeq_epi8(block, slash),
                         _mm_or_si128(_mm_cmpeq_epi8(folded, openBrace), _mm_cmpeq_epi8(folded, closeBrace))));
        int mask = _mm_movemask_epi8(found);
        if (mask != 0) {
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        }
    }
#endif
    for (; p != end; ++p) {
        char c = *p;
        if (c == '"' || c == '\'' || c == '/' || c == '{' || c == '}' || c == '[' || c == ']') {
            break;
        }
    }
    return p;
}

JsonExtentScan::EResult JsonExtentScan::scan(std::string_view text, std::size_t& at) {
    if (unsupported_) {
        return EResult::UNSUPPORTED;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin + at;
    auto refuse = [&] {
        unsupported_ = true;
        at = static_cast<std::size_t>(p - begin);
        return EResult::UNSUPPORTED;
    };
    while (p != end) {
        if (inString_) {
            if (escaped_) {
                escaped_ = false;
                ++p;
                continue;
            }
            if (quote_ == '"') {
                p = JsonStringScan::nextSpecial<false>(p, end);
                if (p == end) {
                    break;
                }
            }
            char c = *p++;
            if (c == '\\') {
                escaped_ = true;
            } else if (c == quote_) {
                inString_ = false;
            }
            continue;
        }
        p = JsonExtentScan::nextStructural(p, end);
        if (p == end) {
            break;
        }
        char c = *p++;
        switch (c) {
            case '"':
            case '\'':
                quote_ = c;
                inString_ = true;
                break;
            case '{':
            case '[':
                if (depth_ == MAX_DEPTH) {
                    return refuse();
                }
                arrays_ = (arrays_ << 1) | (c == '[' ? 1U : 0U);
                ++depth_;
                break;
            case '}':
            case ']':
                if ((arrays_ & 1U) != (c == ']' ? 1U : 0U)) {
                    return refuse();
                }
                arrays_ >>= 1;
                if (--depth_ == 0) {
                    at = static_cast<std::size_t>(p - begin);
                    return EResult::ENDED;
                }
                break;
            case '/':
                // A comment: what it hides is not followed here.
                return refuse();
            default:
                break;
        }
    }
    at = static_cast<std::size_t>(p - begin);
    return EResult::MORE;
}

}  // namespace quorvane::json
