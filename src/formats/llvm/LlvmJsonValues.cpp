#include "formats/llvm/LlvmJsonValues.hpp"

#include <limits>
#include <string>

#include "foundation/errors/Exceptions.hpp"
#include "json/JsonScalarConversions.hpp"

namespace quorvane::formats::llvm {

using quorvane::json::JsonReadContext;
using quorvane::json::JsonScalar;
using quorvane::json::JsonScalarConversions;

int LlvmJsonValues::toInt(const JsonScalar& value, JsonReadContext& context) {
    return static_cast<int>(JsonScalarConversions::toSigned(value, context, std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max(), "int"));
}

std::int64_t LlvmJsonValues::toCount(const JsonScalar& value, JsonReadContext& context) {
    constexpr auto LARGEST = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (value.text.starts_with('-')) {
        return JsonScalarConversions::toSigned(value, context, std::numeric_limits<std::int64_t>::min(),
                                               std::numeric_limits<std::int64_t>::max(), "long");
    }
    std::uint64_t count =
        JsonScalarConversions::toUnsigned(value, context, std::numeric_limits<std::uint64_t>::max(), "long");
    return static_cast<std::int64_t>(count < LARGEST ? count : LARGEST);
}

void LlvmJsonValues::requireLineNumber(long long firstLine) {
    if (firstLine < 0) {
        throw quorvane::foundation::errors::IllegalArgumentException("A line number must not be negative: " +
                                                                       std::to_string(firstLine));
    }
}

bool LlvmJsonValues::toBoolean(const JsonScalar& value, JsonReadContext& context) {
    return JsonScalarConversions::toBoolean(value, context);
}

}  // namespace quorvane::formats::llvm
