#pragma once

#include <charconv>
#include <string>

namespace halvenot::lib::commons::string {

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
        constexpr int NUMBER_ROOM = 11;
        out = std::to_chars(out, out + NUMBER_ROOM, start).ptr;
        if (start != end) {
            *out++ = '-';
            out = std::to_chars(out, out + NUMBER_ROOM, end).ptr;
        }
        return out;
    }
    std::string toString() const { return toReportString(); }

private:
    int start_;
    int end_;
};

}  // namespace halvenot::lib::commons::string
