#pragma once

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
    std::string toString() const { return toReportString(); }

private:
    int start_;
    int end_;
};

}  // namespace halvenot::lib::commons::string
