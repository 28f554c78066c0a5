#pragma once

#include <cstddef>

namespace quorvane::json {

/**
 * One option set of the JSON codec. The system has three: the shared conventions of
 * JsonUtils, the coverage report writer's and the strict reader of test metadata; all
 * of them run through the same codec (JsonCodec.hpp) and differ only in these values.
 */
struct JsonOptions {
    /** Reading also accepts comments, single quotes, unquoted member names and one trailing comma. */
    bool relaxedSyntax = false;
    /** A member that matches no field of the record fails the read (otherwise it is skipped). */
    bool failOnUnknownProperties = false;
    /** Enumeration constants are matched regardless of letter case (otherwise exactly). */
    bool caseInsensitiveEnums = false;
    /** Every line set is written as a range string, whatever its field says. */
    bool lineSetsAsRanges = false;

    /** Read limits. */
    static constexpr std::size_t MAX_NESTING_DEPTH = 1000;
    static constexpr std::size_t MAX_NUMBER_LENGTH = 1000;
    static constexpr std::size_t MAX_NAME_LENGTH = 50000;
    static constexpr std::size_t MAX_STRING_LENGTH = 2147483647;

    /** JsonUtils: relaxed reading, unknown members skipped, enumerations in any case, line sets as arrays. */
    static constexpr JsonOptions sharedConventions() { return JsonOptions{true, false, true, false}; }
    /** The coverage report writer: like the shared conventions, but every line set a range string. */
    static constexpr JsonOptions reportWriter() { return JsonOptions{true, false, true, true}; }
    /** The strict reader of test metadata: strict syntax, unknown members and other letter case refused. */
    static constexpr JsonOptions strictReader() { return JsonOptions{false, true, false, false}; }
};

}  // namespace quorvane::json
