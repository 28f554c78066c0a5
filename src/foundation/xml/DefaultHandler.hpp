#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/xml/Attributes.hpp"
#include "foundation/xml/InputSource.hpp"
#include "foundation/xml/XmlExceptions.hpp"

namespace quorvane::foundation::xml {

/**
 * The event handler of a SAX parse: content, entity resolution and errors in one
 * object. Every operation does nothing by default, except that a fatal error is
 * raised again and that no external entity is answered (see resolveEntity).
 *
 * An exception thrown by any operation ends the parse and reaches the caller of the
 * parse unchanged; no further events follow.
 */
class DefaultHandler {
public:
    DefaultHandler() = default;
    DefaultHandler(const DefaultHandler&) = default;
    DefaultHandler& operator=(const DefaultHandler&) = default;
    virtual ~DefaultHandler();

    /**
     * A start tag. The names are those of the element as written: `qName` with its
     * prefix, `localName` without it; `uri` is its namespace (empty when none).
     */
    virtual void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                              const Attributes& attributes);
    virtual void endElement(std::string_view uri, std::string_view localName, std::string_view qName);
    /** A piece of character data (CDATA sections included); one text may arrive in several pieces. */
    virtual void characters(std::string_view text);

    /**
     * The content of an external entity (an external general or parameter entity, or
     * the external DTD subset of a validating parse), given its identifiers as written.
     * None means this handler does not answer: the parser then refuses the entity with
     * a fatal error, since it never reads a file or the network by itself.
     */
    virtual std::optional<InputSource> resolveEntity(const std::optional<std::string>& publicId,
                                                     const std::optional<std::string>& systemId);

    /** A warning; ignored by default. */
    virtual void warning(const SAXParseException& exception);
    /** A recoverable error (for example a validity error); ignored by default. */
    virtual void error(const SAXParseException& exception);
    /**
     * An error after which the document cannot be read on; raised again by default.
     * The parse ends with this exception even when the handler returns normally.
     */
    virtual void fatalError(const SAXParseException& exception);
};

}  // namespace quorvane::foundation::xml
