#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "foundation/text/DecimalNumberParser.hpp"

namespace quorvane::formats::lcov {

/**
 * The fast path for the two records that make up nearly all of a tracefile: plain
 * "DA:line,count" and "BRDA:line,block,branch,taken" with short unsigned numbers. A scan
 * reads the fields straight from the text and answers where the next line starts; for
 * anything unusual (signs, "-" line numbers, blanks, long or out-of-range numbers, missing
 * fields) it answers nullptr and the caller reads the line by the general rules, which
 * give the same result for the records the scan accepts.
 */
class LcovRecordScanner {
public:
    LcovRecordScanner() = delete;

    /** `position` is just after "DA:"; `executed` tells whether the count is at least 1. */
    static const char* scanLineRecord(const char* position, const char* end, int& line, bool& executed) {
        if (!scanLineNumber(position, end, line) || position == end || *position != ',') {
            return nullptr;
        }
        ++position;
        if (!quorvane::foundation::text::DecimalNumberParser::scanShortUnsignedIsPositive(position, end, executed)) {
            return nullptr;
        }
        if (position != end && *position == ',') {
            // A third field (a checksum) is ignored.
            const void* lineFeed = std::memchr(position, '\n', static_cast<std::size_t>(end - position));
            return lineFeed != nullptr ? static_cast<const char*>(lineFeed) + 1 : end;
        }
        return lineEnd(position, end);
    }

    /** `position` is just after "BRDA:"; a taken count of "-" reads as not taken. */
    static const char* scanBranchRecord(const char* position, const char* end, int& line, bool& taken) {
        if (!scanLineNumber(position, end, line) || position == end || *position != ',') {
            return nullptr;
        }
        ++position;
        if (!skipField(position, end) || !skipField(position, end)) {
            return nullptr;
        }
        if (position != end && *position == '-') {
            ++position;
            taken = false;
        } else if (!quorvane::foundation::text::DecimalNumberParser::scanShortUnsignedIsPositive(position, end, taken)) {
            return nullptr;
        }
        return lineEnd(position, end);
    }

private:
    static bool scanLineNumber(const char*& position, const char* end, int& line) {
        std::int64_t value = 0;
        if (!quorvane::foundation::text::DecimalNumberParser::scanShortUnsigned(position, end, value) ||
            value > std::numeric_limits<int>::max()) {
            return false;
        }
        line = static_cast<int>(value);
        return true;
    }

    /** Moves past a field that is not read and its closing comma; false when the line ends first. */
    static bool skipField(const char*& position, const char* end) {
        while (position != end && *position != ',' && *position != '\n') {
            ++position;
        }
        if (position == end || *position != ',') {
            return false;
        }
        ++position;
        return true;
    }

    /** Where the next line starts when the record ends here (LF, CR LF, or the end of the text). */
    static const char* lineEnd(const char* position, const char* end) {
        if (position == end) {
            return end;
        }
        if (*position == '\r') {
            ++position;
            if (position == end) {
                return end;
            }
        }
        return *position == '\n' ? position + 1 : nullptr;
    }
};

}  // namespace quorvane::formats::lcov
