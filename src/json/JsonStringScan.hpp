#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvane::json {

/** Finds, sixteen bytes a step where the machine allows, where string text stops being plain. */
class JsonStringScan {
public:
    JsonStringScan() = delete;

    /**
     * The first byte from p on that a JSON string cannot hold as it is: a quote, a backslash,
     * a control character, and with STOP_AT_NON_ASCII also any byte of a multi-byte sequence;
     * end when there is none.
     */
    template <bool STOP_AT_NON_ASCII>
    static const char* nextSpecial(const char* p, const char* end) {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i control = _mm_set1_epi8(0x1F);
        for (; end - p >= 16; p += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
                             _mm_cmpeq_epi8(_mm_max_epu8(block, control), control));
            int mask = _mm_movemask_epi8(special);
            if constexpr (STOP_AT_NON_ASCII) {
                mask |= _mm_movemask_epi8(block);
            }
            if (mask != 0) {
                return p + __builtin_ctz(static_cast<unsigned>(mask));
            }
        }
#endif
        for (; p != end; ++p) {
            auto c = static_cast<unsigned char>(*p);
            if (c < 0x20 || c == '"' || c == '\\' || (STOP_AT_NON_ASCII && c >= 0x80)) {
                break;
            }
        }
        return p;
    }
};

}  // namespace quorvane::json
