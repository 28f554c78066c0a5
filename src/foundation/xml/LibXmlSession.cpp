#include "foundation/xml/LibXmlSession.hpp"

#include "foundation/xml/LibXmlProblem.hpp"

#include <climits>
#include <cstring>
#include <mutex>

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

namespace quorvane::foundation::xml {

namespace {

// The session of the parse running on this thread. libxml2 hands the callbacks of
// nested parses (entity contents) contexts of their own, so the session is found here
// rather than through a context field.
thread_local LibXmlSession* currentSession = nullptr;

class CurrentSession {
public:
    explicit CurrentSession(LibXmlSession* session) : previous_(currentSession) { currentSession = session; }
    ~CurrentSession() { currentSession = previous_; }
    CurrentSession(const CurrentSession&) = delete;
    CurrentSession& operator=(const CurrentSession&) = delete;

private:
    LibXmlSession* previous_;
};

void silentGenericError(void*, const char*, ...) {}

void silentStructuredError(void*, xmlErrorPtr) {}

/** Sends the errors that come with no parser context to `sink` while it lives; silent again after. */
class ContextFreeErrors {
public:
    explicit ContextFreeErrors(xmlStructuredErrorFunc sink) { xmlSetStructuredErrorFunc(nullptr, sink); }
    ~ContextFreeErrors() { xmlSetStructuredErrorFunc(nullptr, silentStructuredError); }
    ContextFreeErrors(const ContextFreeErrors&) = delete;
    ContextFreeErrors& operator=(const ContextFreeErrors&) = delete;
};

// Whatever libxml2 would still load by itself gets no content: no file, no network.
xmlParserInputPtr offlineEntityLoader(const char*, const char*, xmlParserCtxtPtr ctxt) {
    return xmlNewStringInputStream(ctxt, BAD_CAST "");
}

std::string_view view(const xmlChar* text) {
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

std::optional<std::string> optionalText(const xmlChar* text) {
    return text == nullptr ? std::nullopt : std::optional<std::string>(reinterpret_cast<const char*>(text));
}

/**
 * Whether the start tag being reported is complete. At the very end of the input libxml2
 * reports a start tag it could not finish (and only then refuses it): its attributes are
 * whatever the text held before it ended, so the handler must not see it.
 */
bool startTagComplete(xmlParserCtxtPtr ctxt) {
    const xmlChar* cur = ctxt->input != nullptr ? ctxt->input->cur : nullptr;
    return cur == nullptr || cur[0] == '>' || (cur[0] == '/' && cur[1] == '>');
}

/**
 * The qualified name: the parser's own (NUL-terminated) name when there is no prefix,
 * else "prefix:local" built in `storage`.
 */
std::string_view qualifiedName(std::string& storage, const xmlChar* prefix, std::string_view localName) {
    if (prefix == nullptr) {
        return localName;
    }
    storage.assign(view(prefix)).append(":").append(localName);
    return storage;
}

}  // namespace

/** The libxml2 callbacks; each one finds the running session and forwards to it. */
struct LibXmlSession::Callbacks {
    /** The session, or none when the parse already failed (the parser is stopped then). */
    static LibXmlSession* active(void* ctx) {
        LibXmlSession* session = currentSession;
        if (session == nullptr) {
            return nullptr;
        }
        if (session->failure_) {
            xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
            return nullptr;
        }
        return session->stopped_ ? nullptr : session;
    }

    static void startElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount,
                             int defaultedCount, const xmlChar** attributes) {
        LibXmlSession* session = active(ctx);
        if (session == nullptr) {
            return;
        }
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        if (session->mode_ == Mode::PROLOG) {
            try {
                session->rootElementReached();
                session->stopped_ = true;
                xmlStopParser(ctxt);
            } catch (...) {
                session->failWithCurrentException(ctxt);
            }
            return;
        }
        if (!startTagComplete(ctxt)) {
            return;  // libxml2 refuses the tag right after this
        }
        int depth = ctxt->nodeNr;
        if (session->mode_ != Mode::EVENTS) {
            if (session->mode_ == Mode::VALIDATING_EVENTS) {
                // Identifiers and references are kept by value, not by attribute: the
                // elements are freed as soon as they end. Entity contents parse with
                // contexts of their own, so each is set here.
                ctxt->parseMode = XML_PARSE_READER;
            }
            xmlSAX2StartElementNs(ctx, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                                  defaultedCount, attributes);
        }
        try {
            std::string_view local = view(localName);
            std::string_view qName = qualifiedName(session->qName_, prefix, local);
            if (session->mode_ == Mode::VALIDATING_EVENTS && ctxt->nodeNr > depth) {
                session->validateStart(ctxt, qName);
            }
            Attributes& list = session->attributes_;
            list.clear();
            // Five pointers per attribute: local name, prefix, namespace, value start, value end.
            for (int i = 0; i < attributeCount; ++i) {
                const xmlChar** attribute = attributes + 5 * i;
                const char* valueStart = reinterpret_cast<const char*>(attribute[3]);
                const char* valueEnd = reinterpret_cast<const char*>(attribute[4]);
                list.add(view(attribute[1]), view(attribute[0]),
                         std::string_view(valueStart, static_cast<std::size_t>(valueEnd - valueStart)));
            }
            session->startElement(view(uri), local, qName, list);
        } catch (...) {
            session->failWithCurrentException(ctxt);
        }
    }

    static void endElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
        LibXmlSession* session = active(ctx);
        if (session == nullptr) {
            return;
        }
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        try {
            std::string_view local = view(localName);
            std::string_view qName = qualifiedName(session->qName_, prefix, local);
            if (session->mode_ == Mode::VALIDATING_EVENTS) {
                session->validateEnd(ctxt, qName);
            } else if (session->mode_ == Mode::TREE) {
                xmlSAX2EndElementNs(ctx, localName, prefix, uri);
            }
            session->endElement(view(uri), local, qName);
        } catch (...) {
            session->failWithCurrentException(ctxt);
        }
    }

    static void deliverCharacters(LibXmlSession* session, void* ctx, const xmlChar* text, int length) {
        try {
            session->characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
        } catch (...) {
            session->failWithCurrentException(static_cast<xmlParserCtxtPtr>(ctx));
        }
    }

    static void characters(void* ctx, const xmlChar* text, int length) {
        LibXmlSession* session = active(ctx);
        if (session == nullptr) {
            return;
        }
        if (session->mode_ == Mode::TREE) {
            xmlSAX2Characters(ctx, text, length);
        } else if (session->mode_ == Mode::VALIDATING_EVENTS) {
            session->validateText(text, length, false);
        }
        deliverCharacters(session, ctx, text, length);
    }

    static void cdataBlock(void* ctx, const xmlChar* text, int length) {
        LibXmlSession* session = active(ctx);
        if (session == nullptr) {
            return;
        }
        if (session->mode_ == Mode::TREE) {
            xmlSAX2CDataBlock(ctx, text, length);
        } else if (session->mode_ == Mode::VALIDATING_EVENTS) {
            session->validateText(text, length, true);
        }
        deliverCharacters(session, ctx, text, length);
    }

    // Comments and instructions count as content of an element declared EMPTY.
    static void validatedMarkup(void* ctx) {
        if (LibXmlSession* session = active(ctx)) {
            session->validateMarkup();
        }
    }

    static void validatedComment(void* ctx, const xmlChar*) { validatedMarkup(ctx); }

    static void validatedInstruction(void* ctx, const xmlChar*, const xmlChar*) { validatedMarkup(ctx); }

    // The prolog hooks: each event is told with the place where its markup ends.
    static std::size_t position(xmlParserCtxtPtr ctxt) {
        long consumed = xmlByteConsumed(ctxt);
        return consumed < 0 ? 0 : static_cast<std::size_t>(consumed);
    }

    /** The session when the event belongs to the document's own prolog (not to its DTD). */
    static LibXmlSession* inProlog(void* ctx) {
        LibXmlSession* session = active(ctx);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        if (session == nullptr || ctxt != session->ctxt_ || ctxt->inSubset != 0 || ctxt->inputNr != 1) {
            return nullptr;
        }
        return session;
    }

    static void startDocument(void* ctx) {
        xmlSAX2StartDocument(ctx);
        if (LibXmlSession* session = inProlog(ctx)) {
            try {
                session->prologMarkupEnded(position(static_cast<xmlParserCtxtPtr>(ctx)));
            } catch (...) {
                session->failWithCurrentException(static_cast<xmlParserCtxtPtr>(ctx));
            }
        }
    }

    static void prologMarkup(void* ctx) {
        if (LibXmlSession* session = inProlog(ctx)) {
            try {
                session->prologMarkupEnded(position(static_cast<xmlParserCtxtPtr>(ctx)));
            } catch (...) {
                session->failWithCurrentException(static_cast<xmlParserCtxtPtr>(ctx));
            }
        }
    }

    static void comment(void* ctx, const xmlChar*) { prologMarkup(ctx); }

    static void processingInstruction(void* ctx, const xmlChar*, const xmlChar*) { prologMarkup(ctx); }

    static void externalSubset(void* ctx, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId) {
        xmlSAX2ExternalSubset(ctx, name, publicId, systemId);
        LibXmlSession* session = active(ctx);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        if (session != nullptr && ctxt == session->ctxt_ && ctxt->inputNr == 1) {
            try {
                session->documentTypeEnded(position(ctxt));
            } catch (...) {
                session->failWithCurrentException(ctxt);
            }
        }
    }

    static void entityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                           xmlChar* content) {
        xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
        LibXmlSession* session = active(ctx);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        if (session == nullptr || ctxt->inSubset != 1 ||
            (type != XML_INTERNAL_GENERAL_ENTITY && type != XML_EXTERNAL_GENERAL_PARSED_ENTITY)) {
            return;
        }
        try {
            bool external = type == XML_EXTERNAL_GENERAL_PARSED_ENTITY;
            session->generalEntityDeclared(view(name), external, external ? std::string_view() : view(content));
        } catch (...) {
            session->failWithCurrentException(ctxt);
        }
    }

    // libxml2's own lookup, without its loading of external entities: those are answered
    // by the session and stand in as internal entities.
    static xmlEntityPtr getEntity(void* ctx, const xmlChar* name) {
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        if (ctxt->inSubset == 0) {
            if (xmlEntityPtr predefined = xmlGetPredefinedEntity(name)) {
                return predefined;
            }
        }
        LibXmlSession* session = currentSession;
        xmlEntityPtr entity = nullptr;
        if (session != nullptr && session->contentEntities_ && ctxt->inSubset == 0) {
            entity = session->contentEntity(name);
            if (entity == nullptr) {
                // Refused as libxml2 refuses an undeclared name; it must not go on to look in the DTD.
                if (!session->failure_) {
                    session->fail(ctxt, session->problemHere("Entity '" + std::string(view(name)) + "' not defined"));
                }
                ctxt->wellFormed = 0;
                xmlStopParser(ctxt);
                return nullptr;
            }
        } else {
            entity = xmlGetDocEntity(ctxt->myDoc, name);
        }
        if (entity == nullptr || session == nullptr) {
            return entity;
        }
        if (entity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY) {
            // An external entity in an attribute value stays external: libxml2 refuses it there.
            if (ctxt->instate == XML_PARSER_ATTRIBUTE_VALUE) {
                return entity;
            }
            entity = session->substitute(ctxt, entity, XML_INTERNAL_GENERAL_ENTITY);
        }
        if (ctxt->inSubset == 0 && (session->failure_ || (entity != nullptr && !session->allowExpansion(ctxt, entity->length)))) {
            // In content and attribute values only the base input is open, so stopping
            // here is safe, and spares libxml2 reporting every later reference.
            xmlStopParser(ctxt);
            return nullptr;
        }
        return entity;
    }

    static xmlEntityPtr getParameterEntity(void* ctx, const xmlChar* name) {
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        xmlEntityPtr entity = xmlGetParameterEntity(ctxt->myDoc, name);
        if (entity == nullptr || entity->etype != XML_EXTERNAL_PARAMETER_ENTITY || currentSession == nullptr) {
            return entity;
        }
        return currentSession->substitute(ctxt, entity, XML_INTERNAL_PARAMETER_ENTITY);
    }

    // The external DTD subset, requested only by a validating parse.
    static xmlParserInputPtr resolveEntity(void* ctx, const xmlChar* publicId, const xmlChar* systemId) {
        auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
        std::optional<InputSource> answer;
        if (currentSession != nullptr) {
            answer = currentSession->answerEntity(ctxt, publicId, systemId);
        }
        std::string_view content = answer ? answer->getCharacterStream() : std::string_view();
        if (content.empty() || content.size() > static_cast<std::size_t>(INT_MAX)) {
            return xmlNewStringInputStream(ctxt, BAD_CAST "");
        }
        xmlParserInputBufferPtr buffer =
            xmlParserInputBufferCreateMem(content.data(), static_cast<int>(content.size()), XML_CHAR_ENCODING_NONE);
        if (buffer == nullptr) {
            return nullptr;
        }
        xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
        if (input == nullptr) {
            xmlFreeParserInputBuffer(buffer);
        }
        return input;
    }

    /** A message that names the line of a start tag (" line N", N also given as a number), with that line as reported. */
    static std::string withReportedStartLine(const LibXmlSession& session, std::string message, int startLine) {
        if (startLine <= 0) {
            return message;
        }
        const std::string written = " line " + std::to_string(startLine);
        std::size_t at = message.find(written);
        std::size_t after = at + written.size();
        int reported = session.reportedPosition(startLine, 0).first;
        if (at != std::string::npos && reported != startLine &&
            (after == message.size() || message[after] < '0' || message[after] > '9')) {
            message.replace(at, written.size(), " line " + std::to_string(reported));
        }
        return message;
    }

    static void structuredError(void*, xmlErrorPtr error) {
        LibXmlSession* session = currentSession;
        if (session == nullptr || session->failure_ || session->stopped_ || error == nullptr) {
            return;
        }
        auto [line, column] = session->reportedPosition(error->line, error->int2);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(error->ctxt);
        SAXParseException exception(
            withReportedStartLine(*session, LibXmlProblem::describe(error, ctxt, session->inputEnded_), error->int1), line, column);
        // Namespace errors are fatal: a prefix bound to nothing leaves names without meaning.
        bool fatal = error->level == XML_ERR_FATAL ||
                     (error->level == XML_ERR_ERROR && error->domain == XML_FROM_NAMESPACE);
        if (fatal) {
            session->fail(ctxt, exception);
            return;
        }
        session->report(error->level == XML_ERR_WARNING, exception);
    }

    // libxml2 reports the references to unknown identifiers, checked at the end of the
    // document, with no parser context: they would reach only the thread's own sink.
    static void contextFreeError(void* data, xmlErrorPtr error) {
        if (error != nullptr && error->domain == XML_FROM_VALID) {
            structuredError(data, error);
        }
    }
};

LibXmlSession::LibXmlSession(Mode mode) : mode_(mode) {}

LibXmlSession::~LibXmlSession() {
    if (substitutes_ != nullptr) {
        xmlFreeDoc(substitutes_);
    }
    if (contentEntityHolder_ != nullptr) {
        xmlFreeDoc(contentEntityHolder_);
    }
    if (document_ != nullptr) {
        xmlFreeDoc(document_);
    }
}

void LibXmlSession::ensureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(offlineEntityLoader);
        xmlThrDefSetGenericErrorFunc(nullptr, silentGenericError);
        xmlThrDefSetStructuredErrorFunc(nullptr, silentStructuredError);
    });
    // The error sinks are per thread in libxml2: silence them for the calling one too.
    xmlSetGenericErrorFunc(nullptr, silentGenericError);
    xmlSetStructuredErrorFunc(nullptr, silentStructuredError);
}

void LibXmlSession::run(std::string_view text) { run(std::span<const std::string_view>(&text, 1)); }

void LibXmlSession::run(std::span<const std::string_view> pieces) {
    run([pieces](const InputSource::Feed& feed) {
        for (std::string_view piece : pieces) {
            feed(piece);
        }
    });
}

void LibXmlSession::run(const InputSource& input) {
    run([&input](const InputSource::Feed& feed) { input.forEachPiece(feed); });
}

void LibXmlSession::run(const InputSource::Pieces& pieces) {
    ensureInitialised();

    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    xmlSAXVersion(&sax, 2);
    sax.getEntity = &Callbacks::getEntity;
    sax.getParameterEntity = &Callbacks::getParameterEntity;
    sax.resolveEntity = &Callbacks::resolveEntity;
    sax.serror = &Callbacks::structuredError;
    sax.warning = &silentGenericError;
    sax.error = &silentGenericError;
    sax.fatalError = &silentGenericError;
    if (mode_ != Mode::TREE) {
        sax.startElementNs = &Callbacks::startElement;
        sax.endElementNs = &Callbacks::endElement;
        sax.characters = &Callbacks::characters;
        sax.ignorableWhitespace = &Callbacks::characters;
        sax.cdataBlock = &Callbacks::cdataBlock;
        // No tree is kept: nothing may hang comments, instructions or references on one.
        sax.comment = nullptr;
        sax.processingInstruction = nullptr;
        sax.reference = nullptr;
    }
    if (mode_ == Mode::VALIDATING_EVENTS) {
        sax.comment = &Callbacks::validatedComment;
        sax.processingInstruction = &Callbacks::validatedInstruction;
    }
    if (mode_ == Mode::PROLOG) {
        sax.startDocument = &Callbacks::startDocument;
        sax.comment = &Callbacks::comment;
        sax.processingInstruction = &Callbacks::processingInstruction;
        sax.externalSubset = &Callbacks::externalSubset;
        sax.entityDecl = &Callbacks::entityDecl;
    }

    CurrentSession current(this);
    std::optional<ContextFreeErrors> contextFreeErrors;
    if (mode_ == Mode::VALIDATING_EVENTS) {
        contextFreeErrors.emplace(&Callbacks::contextFreeError);
    }
    ctxt_ = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (ctxt_ == nullptr) {
        throw ParserConfigurationException("The XML parser could not be created");
    }
    // Entities are expanded (libxml2 bounds their growth), never loaded by libxml2 itself.
    int options = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC;
    if (mode_ == Mode::VALIDATING_EVENTS) {
        options |= XML_PARSE_DTDVALID;
    }
    xmlCtxtUseOptions(ctxt_, options);
    if (mode_ == Mode::VALIDATING_EVENTS) {
        ctxt_->parseMode = XML_PARSE_READER;
        // Entity contents would register identifiers a second time, by attribute: their
        // attributes are checked here (see validateStart).
        ctxt_->loadsubset |= XML_SKIP_IDS;
    }
    xmlSwitchEncoding(ctxt_, XML_CHAR_ENCODING_UTF8);

    // Once the parse has ended early, the reading of the input ends too.
    struct InputNoLongerRead {};
    try {
        pieces([this](std::string_view text) {
            for (std::size_t offset = 0; offset < text.size(); offset += CHUNK_SIZE) {
                if (failure_ || stopped_) {
                    throw InputNoLongerRead();
                }
                std::size_t length = std::min(CHUNK_SIZE, text.size() - offset);
                xmlParseChunk(ctxt_, text.data() + offset, static_cast<int>(length), 0);
            }
        });
    } catch (const InputNoLongerRead&) {
    } catch (...) {
        if (!failure_) {
            failure_ = std::current_exception();  // the input could not be read
        }
    }
    if (!failure_ && !stopped_) {
        inputEnded_ = true;
        xmlParseChunk(ctxt_, nullptr, 0, 1);
    }
    if (!failure_ && !stopped_ && !ctxt_->wellFormed) {
        failure_ = std::make_exception_ptr(SAXParseException("The document is not well-formed XML", 0, 0));
    }
    if (!failure_ && mode_ == Mode::PROLOG && !stopped_) {
        failure_ = std::make_exception_ptr(SAXParseException("The document has no root element", 0, 0));
    }
    abandonValidation();

    // Stand-in entities may own nodes of the document: they go first.
    if (substitutes_ != nullptr) {
        xmlFreeDoc(substitutes_);
        substitutes_ = nullptr;
    }
    if (contentEntityHolder_ != nullptr) {
        xmlFreeDoc(contentEntityHolder_);
        contentEntityHolder_ = nullptr;
    }
    xmlDocPtr document = ctxt_->myDoc;
    ctxt_->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt_);
    ctxt_ = nullptr;
    if (mode_ == Mode::TREE && !failure_) {
        document_ = document;
    } else if (document != nullptr) {
        xmlFreeDoc(document);
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

_xmlDoc* LibXmlSession::releaseDocument() {
    xmlDocPtr document = document_;
    document_ = nullptr;
    return document;
}

void LibXmlSession::failWithCurrentException(_xmlParserCtxt* ctxt) {
    failure_ = std::current_exception();
    xmlStopParser(ctxt);
}

void LibXmlSession::fail(_xmlParserCtxt*, const SAXParseException& exception) {
    // Recorded only: libxml2 is in the middle of its own work here. The next callback
    // stops the parser and nothing more reaches the handler.
    try {
        fatalError(exception);
        failure_ = std::make_exception_ptr(exception);
    } catch (...) {
        failure_ = std::current_exception();
    }
}

std::optional<InputSource> LibXmlSession::answerEntity(_xmlParserCtxt* ctxt, const unsigned char* publicId,
                                                       const unsigned char* systemId) {
    if (failure_) {
        return std::nullopt;
    }
    try {
        std::optional<InputSource> answer = resolveEntity(optionalText(publicId), optionalText(systemId));
        if (!answer) {
            fail(ctxt, problemHere("External entity '" + std::string(view(systemId)) +
                                   "' is refused: the parser reads no file and no network address"));
        }
        return answer;
    } catch (...) {
        failure_ = std::current_exception();
        return std::nullopt;
    }
}

bool LibXmlSession::allowExpansion(_xmlParserCtxt* ctxt, int length) {
    if (failure_) {
        return false;
    }
    ++expansions_;
    expandedCharacters_ += static_cast<std::size_t>(length > 0 ? length : 0);
    if (expansions_ > MAX_ENTITY_EXPANSIONS || expandedCharacters_ > MAX_EXPANDED_CHARACTERS) {
        fail(ctxt, problemHere("The document expands entities more than " + std::to_string(MAX_ENTITY_EXPANSIONS) +
                               " times or to more than " + std::to_string(MAX_EXPANDED_CHARACTERS) + " characters"));
        return false;
    }
    return true;
}

_xmlEntity* LibXmlSession::substitute(_xmlParserCtxt* ctxt, _xmlEntity* external, int internalType) {
    if (substitutes_ == nullptr) {
        substitutes_ = xmlNewDoc(BAD_CAST "1.0");
        if (substitutes_ == nullptr) {
            failure_ = std::make_exception_ptr(SAXException("Out of memory while resolving an entity"));
            return nullptr;
        }
        // libxml2 moves the nodes of an expanded entity into the entity's document, with
        // names from the parser's dictionary: the stand-ins must share that dictionary.
        if (ctxt_->dict != nullptr) {
            substitutes_->dict = ctxt_->dict;
            xmlDictReference(ctxt_->dict);
        }
        if (xmlCreateIntSubset(substitutes_, BAD_CAST "substitutes", nullptr, nullptr) == nullptr) {
            failure_ = std::make_exception_ptr(SAXException("Out of memory while resolving an entity"));
            return nullptr;
        }
    }
    bool parameter = internalType == XML_INTERNAL_PARAMETER_ENTITY;
    xmlEntityPtr known = parameter ? xmlGetParameterEntity(substitutes_, external->name)
                                   : xmlGetDocEntity(substitutes_, external->name);
    if (known != nullptr && known->etype == static_cast<xmlEntityType>(internalType)) {
        return known;
    }
    std::optional<InputSource> answer = answerEntity(ctxt, external->ExternalID, external->SystemID);
    // A refused entity expands to nothing as well: the parse is ending, and nothing is read.
    std::string content(answer ? answer->getCharacterStream() : std::string_view());
    return xmlAddDocEntity(substitutes_, external->name, internalType, nullptr, nullptr, BAD_CAST content.c_str());
}

_xmlEntity* LibXmlSession::contentEntity(const unsigned char* name) {
    if (contentEntityHolder_ == nullptr) {
        contentEntityHolder_ = xmlNewDoc(BAD_CAST "1.0");
        if (contentEntityHolder_ == nullptr ||
            xmlCreateIntSubset(contentEntityHolder_, BAD_CAST "content", nullptr, nullptr) == nullptr) {
            failure_ = std::make_exception_ptr(SAXException("Out of memory while resolving an entity"));
            return nullptr;
        }
        // The nodes of an expanded entity take names from the parser's dictionary.
        if (ctxt_->dict != nullptr) {
            contentEntityHolder_->dict = ctxt_->dict;
            xmlDictReference(ctxt_->dict);
        }
        // The first declaration of a name is the one that counts, as in a DTD.
        for (const auto& [entityName, text] : contentEntities_->declared) {
            if (xmlGetPredefinedEntity(BAD_CAST entityName.c_str()) != nullptr) {
                continue;  // always the predefined meaning in content
            }
            xmlAddDocEntity(contentEntityHolder_, BAD_CAST entityName.c_str(), XML_INTERNAL_GENERAL_ENTITY, nullptr,
                            nullptr, BAD_CAST text.c_str());
        }
    }
    xmlEntityPtr entity = xmlGetDocEntity(contentEntityHolder_, name);
    if (entity == nullptr && contentEntities_->undeclaredReadAsNothing) {
        entity = xmlAddDocEntity(contentEntityHolder_, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, BAD_CAST "");
    }
    return entity;
}

bool LibXmlSession::allowsUndeclaredEntities() const {
    // libxml2's own rule for a reference to an undeclared entity: fatal unless it may
    // have been declared where the parser did not read.
    return ctxt_ != nullptr && ctxt_->standalone != 1 && (ctxt_->hasExternalSubset != 0 || ctxt_->hasPErefs != 0);
}

SAXParseException LibXmlSession::problemHere(const std::string& description) const {
    xmlParserInputPtr input = ctxt_ != nullptr ? ctxt_->input : nullptr;
    auto [line, column] = reportedPosition(input != nullptr ? input->line : 0, input != nullptr ? input->col : 0);
    return SAXParseException(description, line, column);
}

void LibXmlSession::report(bool isWarning, const SAXParseException& exception) {
    try {
        if (isWarning) {
            warning(exception);
        } else {
            error(exception);
        }
    } catch (...) {
        failure_ = std::current_exception();
    }
}

namespace {

/** The declaration of an element as the validator finds it: internal subset first, then the external one. */
xmlElementPtr declarationOf(xmlDocPtr document, xmlNodePtr element) {
    const xmlChar* prefix = element->ns != nullptr ? element->ns->prefix : nullptr;
    xmlElementPtr declaration = nullptr;
    if (document != nullptr && document->intSubset != nullptr) {
        declaration = xmlGetDtdQElementDesc(document->intSubset, element->name, prefix);
    }
    if (declaration == nullptr && document != nullptr && document->extSubset != nullptr) {
        declaration = xmlGetDtdQElementDesc(document->extSubset, element->name, prefix);
    }
    return declaration;
}

bool carries(xmlNodePtr element, xmlAttributePtr attribute) {
    bool isDefaultNamespace = attribute->prefix == nullptr && xmlStrEqual(attribute->name, BAD_CAST "xmlns");
    if (isDefaultNamespace || xmlStrEqual(attribute->prefix, BAD_CAST "xmlns")) {
        for (xmlNsPtr ns = element->nsDef; ns != nullptr; ns = ns->next) {
            if (isDefaultNamespace ? ns->prefix == nullptr : xmlStrEqual(ns->prefix, attribute->name)) {
                return true;
            }
        }
        return false;
    }
    // As in libxml2's check of a tree: a prefix other than the declared one is worth a
    // warning there, not an error.
    for (xmlAttrPtr property = element->properties; property != nullptr; property = property->next) {
        if (xmlStrEqual(property->name, attribute->name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void LibXmlSession::validateStart(_xmlParserCtxt* ctxt, std::string_view qName) {
    xmlNodePtr element = ctxt->node;
    xmlValidCtxtPtr validity = &ctxt_->vctxt;
    xmlDocPtr document = ctxt_->myDoc;
    xmlValidatePushElement(validity, document, element, BAD_CAST qName.data());
    if (ctxt != ctxt_) {
        // libxml2 checks no attributes in an entity's content: the document's rules hold there too.
        for (xmlAttrPtr attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
            xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
            xmlValidateOneAttribute(validity, document, element, attribute, value != nullptr ? value : BAD_CAST "");
            xmlFree(value);
        }
        for (xmlNsPtr ns = element->nsDef; ns != nullptr; ns = ns->next) {
            xmlValidateOneNamespace(validity, document, element, ns->prefix, ns, ns->href);
        }
    }
    xmlElementPtr declaration = declarationOf(document, element);
    openElements_.push_back({element, declaration});
    if (declaration != nullptr) {
        checkRequiredAttributes(declaration, element);
    }
}

void LibXmlSession::checkRequiredAttributes(_xmlElement* declaration, _xmlNode* element) {
    for (xmlAttributePtr attribute = declaration->attributes; attribute != nullptr; attribute = attribute->nexth) {
        if (attribute->def == XML_ATTRIBUTE_REQUIRED && !carries(element, attribute)) {
            std::string name(view(attribute->name));
            if (attribute->prefix != nullptr) {
                name = std::string(view(attribute->prefix)) + ":" + name;
            }
            report(false, problemHere("Element " + std::string(view(element->name)) + " does not carry attribute " + name));
        }
    }
}

void LibXmlSession::validateEnd(_xmlParserCtxt* ctxt, std::string_view qName) {
    xmlNodePtr element = ctxt->node;
    if (openElements_.empty() || openElements_.back().node != element) {
        return;  // libxml2 could not add it (and stops the parse)
    }
    openElements_.pop_back();
    xmlValidatePopElement(&ctxt_->vctxt, ctxt_->myDoc, element, BAD_CAST qName.data());
    ctxt->nodemem = -1;
    nodePop(ctxt);
    xmlUnlinkNode(element);
    xmlFreeNode(element);
}

void LibXmlSession::validateText(const unsigned char* text, int length, bool cdata) {
    xmlValidatePushCData(&ctxt_->vctxt, text, length);
    // A tree check refuses a CDATA section in element content even when it holds only
    // white space; the streamed check sees its characters alone.
    xmlElementPtr declaration = openElements_.empty() ? nullptr : openElements_.back().declaration;
    if (cdata && declaration != nullptr && declaration->etype == XML_ELEMENT_TYPE_ELEMENT) {
        report(false, problemHere("Element " + std::string(view(declaration->name)) +
                                  " content does not follow the DTD, CDATA section not allowed"));
    }
}

void LibXmlSession::validateMarkup() {
    xmlElementPtr declaration = openElements_.empty() ? nullptr : openElements_.back().declaration;
    if (declaration != nullptr && declaration->etype == XML_ELEMENT_TYPE_EMPTY) {
        report(false, problemHere("Element " + std::string(view(declaration->name)) +
                                  " was declared EMPTY this one has content"));
    }
}

void LibXmlSession::abandonValidation() {
    openElements_.clear();
    if (ctxt_ == nullptr || ctxt_->vctxt.vstateTab == nullptr) {
        return;
    }
    // Nothing is reported any more: the parse has ended, with an error if elements are still open.
    CurrentSession none(nullptr);
    while (ctxt_->vctxt.vstateNr > 0) {
        xmlValidatePopElement(&ctxt_->vctxt, nullptr, nullptr, nullptr);
    }
    xmlFree(ctxt_->vctxt.vstateTab);
    ctxt_->vctxt.vstateTab = nullptr;
    ctxt_->vctxt.vstateMax = 0;
}

void LibXmlSession::prologMarkupEnded(std::size_t) {}

void LibXmlSession::documentTypeEnded(std::size_t) {}

void LibXmlSession::generalEntityDeclared(std::string_view, bool, std::string_view) {}

void LibXmlSession::rootElementReached() {}

void LibXmlSession::startElement(std::string_view, std::string_view, std::string_view, const Attributes&) {}

void LibXmlSession::endElement(std::string_view, std::string_view, std::string_view) {}

void LibXmlSession::characters(std::string_view) {}

void LibXmlSession::warning(const SAXParseException&) {}

void LibXmlSession::error(const SAXParseException&) {}

void LibXmlSession::fatalError(const SAXParseException&) {}

}  // namespace quorvane::foundation::xml
