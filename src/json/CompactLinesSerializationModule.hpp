#pragma once

#include "foundation/lines/CompactLines.hpp"
#include "json/JsonReadContext.hpp"
#include "json/JsonWriter.hpp"

namespace quorvane::json {

/**
 * The number-array form of line sets, the default of the shared conventions for a line
 * set whose field asks for no form of its own: a JSON array of line numbers, ascending.
 */
class CompactLinesSerializationModule {
public:
    class CompactLinesSerializer {
    public:
        static void serialize(const quorvane::foundation::lines::CompactLines& lines, JsonWriter& writer);
    };

    /**
     * The value must be an array ("Expected start of array" otherwise); each element is
     * read as a 32-bit integer (a fraction cut to its whole part) and added, so a
     * negative one fails with the line set's index error.
     */
    class CompactLinesDeserializer {
    public:
        /** A scalar is no array. */
        [[noreturn]] static void refuseScalar(JsonReadContext& context);
        /** Starts reading at "[" (or refuses "{"); the finished set goes to the parent. */
        static void start(JsonReadContext& context, bool isObject, JsonReadFrame* parent);
    };
};

}  // namespace quorvane::json
