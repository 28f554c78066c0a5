#include "json/RelaxedJsonTranslator.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "foundation/text/HexDigits.hpp"

namespace quorvane::json {

namespace {

bool isNameStart(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '$' || u >= 0x80;
}

bool isNamePart(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}

/** The length of the run from p that holds none of the stop characters (at most three). */
std::size_t runWithout(const char* p, const char* end, char a, char b, char c) {
    const char* start = p;
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, va), _mm_cmpeq_epi8(block, vb)),
                                   _mm_cmpeq_epi8(block, vc));
        int mask = _mm_movemask_epi8(hit);
        if (mask != 0) {
            return static_cast<std::size_t>(p - start) + static_cast<std::size_t>(__builtin_ctz(mask));
        }
    }
#endif
    for (; p != end && *p != a && *p != b && *p != c; ++p) {
    }
    return static_cast<std::size_t>(p - start);
}

}  // namespace

/** The position in the input being translated, and where the result goes. */
struct RelaxedJsonTranslator::Cursor {
    const char* begin;
    const char* p;
    const char* end;
    /** Where a new construct may still start: LOOKAHEAD bytes before the end unless the input is complete. */
    const char* limit;
    std::size_t inputOffset;
    std::string& out;
    std::vector<Anchor>& anchors;

    /** The first input byte passed unchanged but not yet copied to out. */
    const char* pending;

    std::size_t offsetOf(const char* at) const { return inputOffset + static_cast<std::size_t>(at - begin); }
    bool has(std::size_t count) const { return static_cast<std::size_t>(end - p) >= count; }
    char at(std::size_t ahead) const { return p + ahead < end ? p[ahead] : '\0'; }

    /**
     * Passes count input bytes unchanged. They are copied later, together with the bytes
     * passed next to them: most input passes, so it is copied in long runs.
     */
    void pass(std::size_t count) { p += count; }
    /** Copies the bytes passed so far to out. */
    void flush() {
        out.append(pending, static_cast<std::size_t>(p - pending));
        pending = p;
    }
    /** Writes text in place of `consumed` input bytes; the offsets part ways here. */
    void replace(const char* text, std::size_t length, std::size_t consumed) {
        flush();
        out.append(text, length);
        p += consumed;
        pending = p;
        anchors.emplace_back(out.size(), offsetOf(p));
    }
};

std::size_t RelaxedJsonTranslator::translate(const char* input, std::size_t size, std::size_t inputOffset, bool isLast,
                                             std::string& out, std::vector<Anchor>& anchors) {
    const char* end = input + size;
    const char* limit = isLast ? end : (size > LOOKAHEAD ? end - LOOKAHEAD : input);
    Cursor cursor{input, input, end, limit, inputOffset, out, anchors, input};
    anchors.emplace_back(out.size(), inputOffset);
    while (cursor.p < cursor.limit) {
        switch (mode_) {
            case EMode::NORMAL:
                stepNormal(cursor);
                break;
            case EMode::DOUBLE_QUOTED:
            case EMode::SINGLE_QUOTED:
                stepQuoted(cursor);
                break;
            case EMode::LINE_COMMENT: {
                std::size_t run = runWithout(cursor.p, cursor.end, '\n', '\r', '\n');
                cursor.pass(run);
                if (cursor.p < cursor.end) {
                    cursor.pass(1);
                    mode_ = EMode::NORMAL;
                }
                break;
            }
            case EMode::BLOCK_COMMENT: {
                std::size_t run = runWithout(cursor.p, cursor.end, '*', '*', '*');
                cursor.pass(run);
                if (cursor.p < cursor.limit) {
                    bool closes = cursor.at(1) == '/';
                    cursor.pass(closes ? 2 : 1);
                    if (closes) {
                        mode_ = EMode::NORMAL;
                    }
                }
                break;
            }
            case EMode::UNQUOTED_NAME: {
                while (cursor.p < cursor.end && isNamePart(*cursor.p)) {
                    cursor.pass(1);
                }
                if (cursor.p < cursor.end || isLast) {
                    cursor.replace("\"", 1, 0);
                    mode_ = EMode::NORMAL;
                    expectName_ = false;
                }
                break;
            }
        }
    }
    cursor.flush();
    return static_cast<std::size_t>(cursor.p - input);
}

void RelaxedJsonTranslator::stepNormal(Cursor& cursor) {
    char c = *cursor.p;
    switch (c) {
        case '/':
            if (cursor.at(1) == '/') {
                cursor.pass(2);
                mode_ = EMode::LINE_COMMENT;
            } else if (cursor.at(1) == '*') {
                cursor.pass(2);
                mode_ = EMode::BLOCK_COMMENT;
            } else {
                cursor.pass(1);
            }
            return;
        case '"':
            cursor.pass(1);
            mode_ = EMode::DOUBLE_QUOTED;
            return;
        case '\'':
            cursor.replace("\"", 1, 1);
            mode_ = EMode::SINGLE_QUOTED;
            return;
        case '{':
        case '[':
            containers_.push_back(c);
            expectName_ = c == '{';
            cursor.pass(1);
            return;
        case '}':
        case ']':
            if (!containers_.empty()) {
                containers_.pop_back();
            }
            expectName_ = false;
            cursor.pass(1);
            return;
        case ',':
            expectName_ = inObject();
            cursor.pass(1);
            return;
        case ':':
            expectName_ = false;
            cursor.pass(1);
            return;
        default:
            if (expectName_ && inObject() && isNameStart(c)) {
                cursor.replace("\"", 1, 0);
                mode_ = EMode::UNQUOTED_NAME;
                return;
            }
            cursor.pass(1);
            return;
    }
}

void RelaxedJsonTranslator::stepQuoted(Cursor& cursor) {
    bool single = mode_ == EMode::SINGLE_QUOTED;
    cursor.pass(single ? runWithout(cursor.p, cursor.end, '\'', '"', '\\') : runWithout(cursor.p, cursor.end, '"', '\\', '\\'));
    if (cursor.p >= cursor.limit) {
        return;  // the rest comes with the next input
    }
    char c = *cursor.p;
    if (c == '\\') {
        stepEscape(cursor, single);
    } else if (single && c == '"') {
        cursor.replace("\\\"", 2, 1);
    } else {
        // The closing quote.
        if (single) {
            cursor.replace("\"", 1, 1);
        } else {
            cursor.pass(1);
        }
        mode_ = EMode::NORMAL;
        expectName_ = false;
    }
}

void RelaxedJsonTranslator::stepEscape(Cursor& cursor, bool single) {
    char e = cursor.at(1);
    if (e == 'u') {
        stepUnicodeEscape(cursor);
    } else if (single && e == '\'') {
        cursor.replace("'", 1, 2);
    } else {
        cursor.pass(cursor.has(2) ? 2 : 1);
    }
}

void RelaxedJsonTranslator::stepUnicodeEscape(Cursor& cursor) {
    auto hex4 = [&cursor](std::size_t from) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            int digit = quorvane::foundation::text::HexDigits::valueOf(cursor.at(from + i));
            if (digit < 0) {
                return -1;
            }
            value = value * 16 + digit;
        }
        return value;
    };
    // A loop, not recursion: a long run of lone high surrogates must not deepen the stack.
    while (true) {
        int value = hex4(2);
        if (value < 0xD800 || value > 0xDFFF) {
            cursor.pass(2);  // malformed escapes are left for the library to report
            return;
        }
        if (value >= 0xDC00) {
            cursor.replace("\\uFFFD", 6, 6);
            return;
        }
        // A high surrogate is kept only when a low surrogate escape follows.
        int low = cursor.at(6) == '\\' && cursor.at(7) == 'u' ? hex4(8) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            cursor.pass(12);
            return;
        }
        cursor.replace("\\uFFFD", 6, 6);
        if (!(cursor.at(0) == '\\' && cursor.at(1) == 'u')) {
            return;
        }
        if (cursor.p >= cursor.limit) {
            return;  // the next escape comes with the next input
        }
    }
}

}  // namespace quorvane::json
