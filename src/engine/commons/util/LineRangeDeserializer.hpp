#pragma once

#include "engine/commons/util/JsonReadContext.hpp"
#include "lib/commons/collections/CompactLines.hpp"

namespace halvenot::engine::commons::util {

/**
 * Reads a line set from the range text form: the content of a JSON string, or the
 * literal text of a number or boolean, parsed by LineRangeStringParser (a malformed
 * text is that parser's AssertionError, passed on untranslated). An object or array
 * holds no range text and is a processing failure.
 */
class LineRangeDeserializer {
public:
    static lib::commons::collections::CompactLines deserialize(const JsonScalar& scalar);
    [[noreturn]] static void refuseContainer(JsonReadContext& context, bool isObject);
};

}  // namespace halvenot::engine::commons::util
