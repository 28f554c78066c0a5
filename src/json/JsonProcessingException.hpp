#pragma once

#include "foundation/errors/Exceptions.hpp"

namespace quorvane::json {

/**
 * The codec's processing failure: malformed JSON, a value that does not fit its target
 * type, unknown type ids, read limits. Like other I/O failures it is an IOException;
 * JsonUtils translates it into JsonSerializationException "Input was invalid JSON.".
 */
HALVENOT_THROWABLE_TYPE(JsonProcessingException, quorvane::foundation::errors::IOException);

}  // namespace quorvane::json
