#pragma once

#include <string_view>

#include "foundation/xml/DefaultHandler.hpp"
#include "foundation/xml/InputSource.hpp"

namespace quorvane::foundation::xml {

/**
 * A namespace-aware SAX parser, made by XMLUtils. Elements reach the handler with
 * their qualified names as written; the handler also resolves external entities and
 * receives the errors. Validation against the document's DTD is on only when the
 * parser was made validating; a non-validating parser never reads a DTD.
 *
 * A validating parse checks each element as it streams by and keeps only the open
 * ones, so its memory does not grow with the document.
 */
class SAXParser {
public:
    bool isNamespaceAware() const { return true; }
    bool isValidating() const { return validating_; }

    /** Parses the whole input with the handler; the first failure ends the parse and is thrown. */
    void parse(const InputSource& input, DefaultHandler& handler) const;

private:
    friend class XMLUtils;
    explicit SAXParser(bool validating) : validating_(validating) {}

    bool validating_;
};

}  // namespace quorvane::foundation::xml
