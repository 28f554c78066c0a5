#include "foundation/lines/LineRangeStringParser.hpp"

#include <cstdint>
#include <string>

#include "foundation/errors/BraskAssert.hpp"
#include "foundation/text/DecimalNumberParser.hpp"
#include "foundation/text/UnicodeUtils.hpp"

namespace quorvane::foundation::lines {

using quorvane::foundation::text::DecimalNumberParser;
using quorvane::foundation::text::UnicodeUtils;

using quorvane::foundation::errors::BraskAssert;

namespace {

/**
 * Reads the plain form the tool itself writes (only digits, "-" and ","), with the same
 * outcome as the general loop below, in one tight pass. Answers false for any other
 * text or any anomaly (a second "-", a line past the largest, a descending range); the
 * caller then drops the set and lets the general loop read the text or report it.
 */
bool parsePlainRangeText(std::string_view text, CompactLines& lines) {
    const char* p = text.data();
    const char* end = p + text.size();
    // No digit reads as 0, as in the general loop; a run too long for the short scan is an anomaly.
    auto number = [&](std::int64_t& value) {
        if (p == end || static_cast<unsigned>(*p - '0') >= 10) {
            return true;
        }
        return DecimalNumberParser::scanShortUnsigned(p, end, value) && value <= CompactLines::MAX_LINE;
    };
    while (true) {
        std::int64_t first = 0;
        std::int64_t last = 0;
        bool isRange = false;
        if (!number(first)) {
            return false;
        }
        if (p != end && *p == '-') {
            ++p;
            isRange = true;
            if (!number(last)) {
                return false;
            }
        }
        if (p != end && *p != ',') {
            return false;
        }
        if (!isRange) {
            if (first != 0) {
                lines.add(static_cast<int>(first));
            }
        } else if (last != 0) {
            if (first > last) {
                return false;
            }
            lines.addRange(static_cast<int>(first), static_cast<int>(last));
        }
        if (p == end) {
            return true;
        }
        ++p;
    }
}

}  // namespace

void LineRangeStringParser::reset() {
    currentLine_ = 0;
    startLine_ = 0;
    isParsingEndLine_ = false;
}

CompactLines LineRangeStringParser::parse(std::string_view text) {
    reset();
    {
        CompactLines plain;
        if (parsePlainRangeText(text, plain)) {
            return plain;
        }
    }
    CompactLines lines;
    std::size_t utf16Index = 0;
    std::size_t byte = 0;
    while (byte < text.size()) {
        auto lead = static_cast<unsigned char>(text[byte]);
        char32_t c = lead < 0x80 ? text[byte++] : UnicodeUtils::decode(text, byte);
        int digit = c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : c < 0x80 ? -1 : UnicodeUtils::decimalDigitValue(c);
        if (digit >= 0) {
            long long next = static_cast<long long>(currentLine_) * 10 + digit;
            if (next > CompactLines::MAX_LINE) {
                BraskAssert::fail("Line number at character " + std::to_string(utf16Index) +
                                  " exceeds the largest line 2147483647 in: " + std::string(text));
            }
            currentLine_ = static_cast<int>(next);
        } else if (c == U'-') {
            if (isParsingEndLine_) {
                BraskAssert::fail("Line number pattern at character " + std::to_string(utf16Index) +
                                  " is invalid in: " + std::string(text));
            }
            startLine_ = currentLine_;
            currentLine_ = 0;
            isParsingEndLine_ = true;
        } else if (c == U',') {
            finishItem(lines);
            reset();
        } else if (!UnicodeUtils::isWhitespace(c)) {
            BraskAssert::fail("Unexpected character " + UnicodeUtils::toUtf8(c) + " in " + std::string(text));
        }
        utf16Index += UnicodeUtils::utf16Units(c);
    }
    finishItem(lines);
    return lines;
}

void LineRangeStringParser::finishItem(CompactLines& lines) const {
    if (currentLine_ == 0) {
        return;
    }
    if (isParsingEndLine_) {
        lines.addRange(startLine_, currentLine_);
    } else {
        lines.add(currentLine_);
    }
}

std::vector<LineRange> LineRangeStringParser::compactifyToRanges(const CompactLines& lines) {
    std::vector<LineRange> ranges;
    lines.forEachRun([&ranges](int first, int last) { ranges.emplace_back(first, last); });
    return ranges;
}

}  // namespace quorvane::foundation::lines
