#pragma once

#include <charconv>
#include <string>

namespace quorvane::foundation::lines {

/** A run of consecutive lines, both ends included; the end may grow while a run is built. */
class LineRange {
public:
    LineRange(int start, int end) : start_(start), end_(end) {}

    int getStart() const { return start_; }
    int getEnd() const { return end_; }
    void setEnd(int end) { end_ = end; }

    /** "7" for a one-line range, "1-3" otherwise. */
    std::string toReportString() const;
    /** Appends the report string to the text. */
    void appendReportString(std::string& text) const;

    /** Room for the longest report string: two numbers of up to eleven characters and "-". */
    static constexpr int MAX_REPORT_STRING_LENGTH = 23;
    /** Writes the report string of start..end at `out`, which has that much room; answers its end. */
    static char* writeReportString(char* out, int start, int end) {
        out = writeNumber(out, start);
        if (start != end) {
            *out++ = '-';
            out = writeNumber(out, end);
        }
        return out;
    }
    std::string toString() const { return toReportString(); }

private:
    /** Line numbers are mostly below 10000: those are written from a table of digit pairs. */
    static char* writeNumber(char* out, int value) {
        static constexpr auto PAIRS = [] {
            struct Pairs {
                char digits[200];
            } pairs{};
            for (int i = 0; i < 100; ++i) {
                pairs.digits[2 * i] = static_cast<char>('0' + i / 10);
                pairs.digits[2 * i + 1] = static_cast<char>('0' + i % 10);
            }
            return pairs;
        }();
        constexpr int NUMBER_ROOM = 11;
        if (value < 0 || value >= 10000) {
            return std::to_chars(out, out + NUMBER_ROOM, value).ptr;
        }
        if (value < 100) {
            if (value < 10) {
                *out = static_cast<char>('0' + value);
                return out + 1;
            }
            out[0] = PAIRS.digits[2 * value];
            out[1] = PAIRS.digits[2 * value + 1];
            return out + 2;
        }
        int high = value / 100;
        int low = value % 100;
        if (high < 10) {
            *out++ = static_cast<char>('0' + high);
        } else {
            *out++ = PAIRS.digits[2 * high];
            *out++ = PAIRS.digits[2 * high + 1];
        }
        out[0] = PAIRS.digits[2 * low];
        out[1] = PAIRS.digits[2 * low + 1];
        return out + 2;
    }

    int start_;
    int end_;
};

}  // namespace quorvane::foundation::lines
