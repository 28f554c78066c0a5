#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/xml/Attributes.hpp"
#include "foundation/xml/InputSource.hpp"
#include "foundation/xml/XmlExceptions.hpp"

struct _xmlDoc;
struct _xmlElement;
struct _xmlEntity;
struct _xmlNode;
struct _xmlParserCtxt;
struct _xmlSAXHandler;

namespace quorvane::foundation::xml {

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
 *   (beyond 2 GiB too) are read without a second copy; a validating parse keeps
 *   only the elements still open, so its memory does not grow with the input.
 *
 * An exception thrown by a hook ends the parse; run() throws the first failure.
 */
class LibXmlSession {
public:
    /** What a parse builds and tells. */
    enum class Mode {
        EVENTS,                  // content events only
        VALIDATING_EVENTS,       // content events, with DTD validation as the elements stream by
        TREE,                    // a document tree, no events
        PROLOG,                  // the markup before the root element, told to the prolog hooks; ends at the root's start tag
    };

    /** A general entity of the document: its name and replacement text. */
    using Entity = std::pair<std::string, std::string>;

    /**
     * The general entities of the content when they are not those of the DTD: a
     * document parsed with another DTD than its own keeps reading its entities as
     * under its own declaration.
     */
    struct ContentEntities {
        std::vector<Entity> declared;
        bool undeclaredReadAsNothing = false;  // else a reference to another name is a fatal error
    };

    explicit LibXmlSession(Mode mode);
    LibXmlSession(const LibXmlSession&) = delete;
    LibXmlSession& operator=(const LibXmlSession&) = delete;
    virtual ~LibXmlSession();

    /** Parses the whole text; throws the first failure (a SAXException or a hook's own). */
    void run(std::string_view text);
    /** Parses the text made of the pieces one after the other, without joining them. */
    void run(std::span<const std::string_view> pieces);
    /** Parses the text of the source, piece by piece as it is read when it comes in pieces. */
    void run(const InputSource& input);
    /**
     * Parses the text that `pieces` hands to its feed, each piece as it comes; once the
     * parse has ended early, the feed ends the reading with an exception of its own, which
     * stays inside run(). A failure of the reading itself ends the parse and is thrown.
     */
    void run(const InputSource::Pieces& pieces);

    /** The entities for the content in place of the DTD's; set before run(). */
    void setContentEntities(ContentEntities entities) { contentEntities_ = std::move(entities); }

    /** The document a TREE parse built; the caller frees it (xmlFreeDoc). */
    _xmlDoc* releaseDocument();

    /** Installs the process-wide settings (entity loader, silent error output) once. */
    static void ensureInitialised();

    /** Size of the pieces handed to the push parser. */
    static constexpr std::size_t CHUNK_SIZE = 1 << 16;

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

    /**
     * The place a problem is reported at, given where libxml2 found it in the parsed
     * text (line and column counted from 1, column 0 when unknown); unchanged by default.
     */
    virtual std::pair<int, int> reportedPosition(int line, int column) const { return {line, column}; }

    // Prolog hooks (PROLOG mode). Offsets count bytes of the parsed text.
    /** The start of the document, its XML declaration, or a comment or processing instruction ends at `end`. */
    virtual void prologMarkupEnded(std::size_t end);
    /** The document type declaration ends at `end`. */
    virtual void documentTypeEnded(std::size_t end);
    /** A general entity of the internal subset; an external one with `external` set and no text. */
    virtual void generalEntityDeclared(std::string_view name, bool external, std::string_view replacementText);
    /** The root element's start tag was read; the parse ends here without reading on. */
    virtual void rootElementReached();
    /**
     * Whether the content may name entities that were not declared (libxml2 then
     * reads them as nothing): the declaration names more declarations than were read.
     * For rootElementReached().
     */
    bool allowsUndeclaredEntities() const;

private:
    struct Callbacks;
    friend struct Callbacks;

    /**
     * While it lives, libxml2's callbacks on this thread reach the session (none: no
     * session), and, when asked, the errors libxml2 reports without a parser context too.
     */
    class RunningSession {
    public:
        RunningSession(LibXmlSession* session, bool reportsContextFreeErrors);
        ~RunningSession();
        RunningSession(const RunningSession&) = delete;
        RunningSession& operator=(const RunningSession&) = delete;

    private:
        LibXmlSession* previous_;
        bool reportsContextFreeErrors_;
    };

    /** Sets the callbacks of a parse in this session's mode. */
    void installCallbacks(_xmlSAXHandler& sax) const;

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
    /** The content entity of that name (when content entities are set), if any. */
    _xmlEntity* contentEntity(const unsigned char* name);
    /** A problem at the parser's current place in the document. */
    SAXParseException problemHere(const std::string& description) const;
    /** Passes a warning or an error to the hooks; one they throw ends the parse. */
    void report(bool warning, const SAXParseException& exception);

    // Streamed validation (VALIDATING_EVENTS): what libxml2 checks on a finished tree,
    // checked as each element starts and ends, the element freed once it has ended.
    /** The element libxml2 has just added as the context's current node; the name ends with a NUL. */
    void validateStart(_xmlParserCtxt* ctxt, std::string_view qName);
    void validateEnd(_xmlParserCtxt* ctxt, std::string_view qName);
    void validateText(const unsigned char* text, int length, bool cdata);
    void validateMarkup();
    void checkRequiredAttributes(_xmlElement* declaration, _xmlNode* element);
    /** Ends the validation of elements left open by a parse that stopped early. */
    void abandonValidation();

    Mode mode_;
    _xmlParserCtxt* ctxt_ = nullptr;
    _xmlDoc* substitutes_ = nullptr;  // internal entities standing in for answered external ones
    _xmlDoc* contentEntityHolder_ = nullptr;  // holds the content entities while parsing
    _xmlDoc* document_ = nullptr;
    std::optional<ContentEntities> contentEntities_;
    struct OpenElement {
        _xmlNode* node;
        _xmlElement* declaration;  // null when undeclared
    };
    std::vector<OpenElement> openElements_;  // of a validating parse, innermost last
    std::exception_ptr failure_;
    bool stopped_ = false;
    bool inputEnded_ = false;  // the whole text has been handed to libxml2
    std::size_t expansions_ = 0;
    std::size_t expandedCharacters_ = 0;
    Attributes attributes_;
    std::string qName_;  // a prefixed element name, built
};

}  // namespace quorvane::foundation::xml
