#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "lib/commons/xml/Attributes.hpp"
#include "lib/commons/xml/InputSource.hpp"
#include "lib/commons/xml/XmlExceptions.hpp"

struct _xmlDoc;
struct _xmlEntity;
struct _xmlParserCtxt;

namespace halvenot::lib::commons::xml {

/**
 * One parse on libxml2, shared by the SAX parser and the DOM builder. It holds every
 * safety rule of the XML layer in one place:
 *
 * - offline: external entities (general, parameter, the external DTD subset) are
 *   answered by resolveEntity() and never read by libxml2; anything libxml2 would
 *   still load goes to one process-wide loader that answers with empty input;
 * - no DTD loading in non-validating mode, no network, no XInclude, no huge-input
 *   mode (so libxml2's limits on entity expansion, names and text lengths hold), and
 *   bounds of its own on how often and how far entities expand;
 * - the text is UTF-8: an encoding named in the XML declaration is ignored;
 * - libxml2 prints nothing: its errors arrive here as warning/error/fatal, and a
 *   namespace error is fatal;
 * - the input is fed through the push parser in pieces, so inputs of any size
 *   (beyond 2 GiB too) are read without a second copy.
 *
 * An exception thrown by a hook ends the parse; run() throws the first failure.
 */
class LibXmlSession {
public:
    /** What a parse builds and tells. */
    enum class Mode {
        EVENTS,                  // content events only
        VALIDATING_EVENTS,       // content events, with DTD validation (builds a tree to validate)
        TREE,                    // a document tree, no events
    };

    explicit LibXmlSession(Mode mode);
    LibXmlSession(const LibXmlSession&) = delete;
    LibXmlSession& operator=(const LibXmlSession&) = delete;
    virtual ~LibXmlSession();

    /** Parses the whole text; throws the first failure (a SAXException or a hook's own). */
    void run(std::string_view text);

    /** The document a TREE parse built; the caller frees it (xmlFreeDoc). */
    _xmlDoc* releaseDocument();

    /** Installs the process-wide settings (entity loader, silent error output) once. */
    static void ensureInitialised();

    /** Size of the pieces handed to the push parser. */
    static constexpr std::size_t CHUNK_SIZE = 1 << 20;

    /**
     * Bounds on entity expansion in the document (beyond libxml2's own checks, which
     * let a parse that delivers events expand one entity again at every use): uses of
     * user-declared entities, and the characters of their replacement texts together.
     */
    static constexpr std::size_t MAX_ENTITY_EXPANSIONS = 64000;
    static constexpr std::size_t MAX_EXPANDED_CHARACTERS = 50000000;

protected:
    virtual void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                              const Attributes& attributes);
    virtual void endElement(std::string_view uri, std::string_view localName, std::string_view qName);
    virtual void characters(std::string_view text);
    /** The content of an external entity, or none to refuse it with a fatal error. */
    virtual std::optional<InputSource> resolveEntity(const std::optional<std::string>& publicId,
                                                     const std::optional<std::string>& systemId) = 0;
    virtual void warning(const SAXParseException& exception);
    virtual void error(const SAXParseException& exception);
    /** Told before the parse ends with the exception; may throw its own. */
    virtual void fatalError(const SAXParseException& exception);

private:
    struct Callbacks;
    friend struct Callbacks;

    /** Stops the parse with the exception currently being handled (call inside catch). */
    void failWithCurrentException(_xmlParserCtxt* ctxt);
    /** Tells the handler, then stops the parse with the exception. */
    void fail(_xmlParserCtxt* ctxt, const SAXParseException& exception);
    /** The answer for an external entity, or none after a refusal has stopped the parse. */
    std::optional<InputSource> answerEntity(_xmlParserCtxt* ctxt, const unsigned char* publicId,
                                            const unsigned char* systemId);
    /** Counts one use of an entity; false (and the parse failing) once a bound is passed. */
    bool allowExpansion(_xmlParserCtxt* ctxt, int length);
    /** The internal entity that stands in for an external one, holding the answer for it. */
    _xmlEntity* substitute(_xmlParserCtxt* ctxt, _xmlEntity* external, int internalType);

    Mode mode_;
    _xmlParserCtxt* ctxt_ = nullptr;
    _xmlDoc* substitutes_ = nullptr;  // internal entities standing in for answered external ones
    _xmlDoc* document_ = nullptr;
    std::exception_ptr failure_;
    std::size_t expansions_ = 0;
    std::size_t expandedCharacters_ = 0;
    Attributes attributes_;
    std::string qName_;
};

}  // namespace halvenot::lib::commons::xml
