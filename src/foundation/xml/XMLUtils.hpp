#pragma once

#include <string>
#include <string_view>

#include "foundation/xml/DefaultHandler.hpp"
#include "foundation/xml/Document.hpp"
#include "foundation/xml/DocumentBuilder.hpp"
#include "foundation/xml/InputSource.hpp"
#include "foundation/xml/SAXParser.hpp"
#include "foundation/xml/Transformer.hpp"

namespace quorvane::foundation::xml {

/**
 * Where every XML reader of the tool gets its parsers. All of them are offline:
 * external entities are answered by the event handler (with OfflineSaxHandlerBase:
 * empty input) and never read from a file or the network; no DTD is loaded unless a
 * parser validates, and then only through its handler. Texts are read as characters,
 * so an encoding named in the XML declaration has no effect.
 */
class XMLUtils {
public:
    XMLUtils() = delete;

    /** A namespace-aware SAX parser, validating against the document's DTD exactly when asked. */
    static SAXParser createSAXParser(bool validating);
    /** A non-validating SAX parser; a parser that cannot be set up is an IllegalStateException. */
    static SAXParser createSchemaUnawareSAXParser();
    static DocumentBuilderFactory createNamespaceAwareDocumentBuilderFactory();
    /** A DOM builder; one that cannot be set up is an IllegalStateException. */
    static DocumentBuilder createSchemaUnawareParser();

    /** A source over the text (not copied: keep the text alive while parsing). */
    static InputSource toInputSource(std::string_view text);
    static Document parse(const InputSource& input);

    static void parseSAX(std::string_view text, DefaultHandler& handler);
    /** Parses with a non-validating parser; the handler gets the events, the entity requests and the errors. */
    static void parseSAX(const InputSource& input, DefaultHandler& handler);

    static std::string transformDocumentToString(const Document& document, const Transformer& transformer);

    /**
     * The document with `dtd` (a complete document type declaration, possibly after
     * comments) in place of its own document type declaration, right before the root
     * element; the text is inserted as given. The declaration to replace is found in
     * the parsed document, so look-alike text in comments or data is left alone.
     */
    static std::string addInternalDtd(std::string_view xml, std::string_view dtd);

    /**
     * Whether the document, with `dtd` in place of its own document type declaration
     * (placed as addInternalDtd places it), is valid: true when validation reports no
     * error; warnings are only logged. The document is read in one streamed pass,
     * neither copied nor held as a tree, and its content keeps the entities of its own
     * declaration. A document that is not well-formed, or a DTD that is not or that
     * needs an external resource, is thrown as SAXParseException, placed in the document.
     */
    static bool validateAgainstDTD(std::string_view xml, std::string_view dtd);

private:
    class XMLErrorHandler;
};

}  // namespace quorvane::foundation::xml
