#include "json/LineRangeDeserializer.hpp"

#include "foundation/lines/LineRangeStringParser.hpp"

namespace quorvane::json {

using quorvane::foundation::lines::CompactLines;

CompactLines LineRangeDeserializer::deserialize(const JsonScalar& scalar) {
    if (scalar.isNull()) {
        return CompactLines();
    }
    quorvane::foundation::lines::LineRangeStringParser parser;
    return parser.parse(scalar.text);
}

void LineRangeDeserializer::refuseContainer(JsonReadContext& context, bool isObject) {
    context.fail(std::string("Cannot read a line range string from a JSON ") + (isObject ? "object" : "array"));
}

}  // namespace quorvane::json
