#pragma once

#include "foundation/lines/CompactLines.hpp"
#include "json/JsonReadContext.hpp"

namespace quorvane::json {

/**
 * Reads a line set from the range text form: the content of a JSON string, or the
 * literal text of a number or boolean, parsed by LineRangeStringParser (a malformed
 * text is that parser's AssertionError, passed on untranslated). An object or array
 * holds no range text and is a processing failure.
 */
class LineRangeDeserializer {
public:
    static quorvane::foundation::lines::CompactLines deserialize(const JsonScalar& scalar);
    [[noreturn]] static void refuseContainer(JsonReadContext& context, bool isObject);
};

}  // namespace quorvane::json
