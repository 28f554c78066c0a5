#include "json/JsonExtentScan.hpp"

#include "json/JsonStringScan.hpp"

namespace quorvane::json {

void JsonExtentScan::begin(char opening) {
    depth_ = 1;
    arrays_ = opening == '[' ? 1U : 0U;
    inString_ = false;
    escaped_ = false;
    unsupported_ = false;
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
