#pragma once

#include <string>

#include "foundation/lines/CompactLines.hpp"
#include "json/JsonWriter.hpp"

namespace quorvane::json {

/**
 * Writes a line set as one JSON string in the range text form: maximal runs of
 * consecutive lines, ascending, a run as first "-" last, a single line as its number,
 * joined by "," without blanks; the empty set is the empty string.
 */
class LineRangeSerializer {
public:
    static void serialize(const quorvane::foundation::lines::CompactLines& lines, JsonWriter& writer);
    /** The range text itself. */
    static std::string toRangeText(const quorvane::foundation::lines::CompactLines& lines);
};

}  // namespace quorvane::json
