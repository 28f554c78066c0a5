#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json/JsonReadContext.hpp"

namespace quorvane::json {

/**
 * The conversions of JSON scalars to built-in values that every codec shares. A value
 * of the wrong kind or out of range fails through the context (a processing failure
 * naming the target type and the position). Numbers arrive as their literal text, so
 * 64-bit integers are exact; a fraction read as an integer is cut to its whole part;
 * a number given as a string is read like the number.
 */
class JsonScalarConversions {
public:
    JsonScalarConversions() = delete;

    /** true/false, a number (0 is false) or the strings "true" and "false"; null is false. */
    static bool toBoolean(const JsonScalar& scalar, JsonReadContext& context);
    /** A whole number within [minimum, maximum]; null is 0. */
    static std::int64_t toSigned(const JsonScalar& scalar, JsonReadContext& context, std::int64_t minimum,
                                 std::int64_t maximum, std::string_view typeName);
    static std::uint64_t toUnsigned(const JsonScalar& scalar, JsonReadContext& context, std::uint64_t maximum,
                                    std::string_view typeName);
    /** null is 0.0. */
    static double toDouble(const JsonScalar& scalar, JsonReadContext& context);
    /** A string's content, a number's or a boolean's literal text; null is the empty text. */
    static std::string toText(const JsonScalar& scalar, JsonReadContext& context);
    /** The index of the constant the string names (exactly, or regardless of case under the option set). */
    static std::size_t toEnumIndex(const JsonScalar& scalar, JsonReadContext& context,
                                   std::span<const std::string_view> names, std::string_view typeName);
    /** The same lookup for a map key. */
    static std::size_t enumIndexOfName(std::string_view name, JsonReadContext& context,
                                       std::span<const std::string_view> names, std::string_view typeName);

    [[noreturn]] static void mismatch(JsonReadContext& context, std::string_view typeName, std::string_view jsonKind);
};

}  // namespace quorvane::json
