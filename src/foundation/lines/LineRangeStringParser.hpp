#pragma once

#include <string_view>
#include <vector>

#include "foundation/lines/CompactLines.hpp"
#include "foundation/lines/LineRange.hpp"

namespace quorvane::foundation::lines {

/**
 * Reads the range text of line sets ("1-3,5,7-9") and splits line sets into their
 * maximal ranges. Blanks may stand anywhere, also between digits; empty items and the
 * number 0 alone add nothing. One parser reads one text at a time.
 */
class LineRangeStringParser {
public:
    /** The lines the text names; a malformed text is an AssertionError. */
    quorvane::foundation::lines::CompactLines parse(std::string_view text);

    /** The maximal runs of consecutive lines, ascending. */
    static std::vector<LineRange> compactifyToRanges(const quorvane::foundation::lines::CompactLines& lines);

private:
    void reset();
    void finishItem(quorvane::foundation::lines::CompactLines& lines) const;

    int currentLine_ = 0;
    int startLine_ = 0;
    bool isParsingEndLine_ = false;
};

}  // namespace quorvane::foundation::lines
