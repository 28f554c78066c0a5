#pragma once

#include "foundation/xml/Document.hpp"
#include "foundation/xml/InputSource.hpp"

namespace quorvane::foundation::xml {

/**
 * Builds DOM documents: namespace-aware, not validating, no DTD loading; entities are
 * expanded and every external entity expands to nothing. Warnings and recoverable
 * errors are ignored; a fatal error is thrown as SAXParseException.
 */
class DocumentBuilder {
public:
    Document parse(const InputSource& input) const;

private:
    friend class DocumentBuilderFactory;
    DocumentBuilder() = default;
};

/** Makes document builders with the settings above; made by XMLUtils. */
class DocumentBuilderFactory {
public:
    bool isNamespaceAware() const { return true; }
    bool isValidating() const { return false; }
    DocumentBuilder newDocumentBuilder() const { return DocumentBuilder(); }

private:
    friend class XMLUtils;
    DocumentBuilderFactory() = default;
};

}  // namespace quorvane::foundation::xml
