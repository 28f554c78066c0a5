/*
 * Turns the text of a JSON scalar into a line set and refuses objects and arrays.
 */
#include "engine/commons/util/LineRangeDeserializer.hpp"

#include "lib/commons/string/LineRangeStringParser.hpp"

namespace halvenot::engine::commons::util {

using lib::commons::collections::CompactLines;

CompactLines LineRangeDeserializer::deserialize(const JsonScalar& scalar) {
    // A JSON null yields a default-constructed set without reaching the parser.
    if (scalar.isNull()) {
        return CompactLines();
    }
    lib::commons::string::LineRangeStringParser parser;
    return parser.parse(scalar.text);
}

void LineRangeDeserializer::refuseContainer(JsonReadContext& context, bool isObject) {
    // fail() must not return, since this function is declared noreturn.
    context.fail(std::string("Cannot read a line range string from a JSON ") + (isObject ? "object" : "array"));
}

}  // namespace halvenot::engine::commons::util
