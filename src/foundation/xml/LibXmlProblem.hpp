#pragma once

#include <string>

struct _xmlError;
struct _xmlParserCtxt;

namespace quorvane::foundation::xml {

/** The words for a problem libxml2 reports, fitted to what the problem is. */
class LibXmlProblem {
public:
    LibXmlProblem() = delete;

    /**
     * The message of a problem. libxml2's push parser calls any input that ends early
     * "extra content at the end", and input that does not start with markup "empty"; both
     * are said here as they are. It calls entities that expand beyond its limits "an entity
     * reference loop": that is said only of entities that refer to themselves.
     */
    static std::string describe(const _xmlError* error, _xmlParserCtxt* ctxt, bool inputEnded);

    /** The message for a document whose entities expand beyond a limit. */
    static constexpr const char* EXPANSION_BEYOND_LIMIT =
        "The document expands entities beyond the limit on entity expansion";
};

}  // namespace quorvane::foundation::xml
