#pragma once

#include <string_view>

#include "json/JsonInputSource.hpp"
#include "json/JsonReadContext.hpp"

namespace quorvane::json {

/**
 * Runs the JSON library's reader (iterative, so deep nesting cannot exhaust the stack;
 * stopping after the first complete value) over the input and hands its events to the
 * context's frames; the context must hold its bottom frame. Text that is not valid
 * UTF-8 and lone surrogate escapes reach the frames as U+FFFD. The read limits of
 * JsonOptions are enforced. Malformed input is a JsonProcessingException naming the
 * library's description and the position; a failure of a frame's conversion (other
 * than an Error) is wrapped into one, its cause kept; failures of the input source pass
 * unchanged.
 *
 * Under relaxed syntax text is read by the library directly with comments and a
 * trailing comma allowed; only when it meets what the bridge (RelaxedJsonTranslator)
 * translates does the read start over through the bridge. The same holds for a source
 * that can be rewound; any other source is read through the bridge in one pass, piece by
 * piece as it arrives. Positions in messages are lines and columns of the input, whether
 * it is text or a source.
 */
class JsonParser {
public:
    JsonParser() = delete;

    static void parse(std::string_view text, JsonReadContext& context);
    static void parse(JsonInputSource& source, JsonReadContext& context);
};

}  // namespace quorvane::json
