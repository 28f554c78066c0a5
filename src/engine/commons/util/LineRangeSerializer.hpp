#pragma once

#include <string>

#include "engine/commons/util/JsonWriter.hpp"
#include "lib/commons/collections/CompactLines.hpp"

namespace halvenot::engine::commons::util {

/**
 * Writes a line set as one JSON string in the range text form: maximal runs of
 * consecutive lines, ascending, a run as first "-" last, a single line as its number,
 * joined by "," without blanks; the empty set is the empty string.
 */
class LineRangeSerializer {
public:
    static void serialize(const lib::commons::collections::CompactLines& lines, JsonWriter& writer);
    /** The range text itself. */
    static std::string toRangeText(const lib::commons::collections::CompactLines& lines);
};

}  // namespace halvenot::engine::commons::util
