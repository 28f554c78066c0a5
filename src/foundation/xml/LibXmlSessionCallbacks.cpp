#include "foundation/xml/LibXmlSession.hpp"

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

#include "foundation/xml/LibXmlProblem.hpp"

// The callbacks libxml2 calls during a session's parse, and the process-wide settings
// that keep every parse offline and silent.
namespace quorvane::foundation::xml {

namespace {

// The session of the parse running on this thread. libxml2 hands the callbacks of
// nested parses (entity contents) contexts of their own, so the session is found here
// rather than through a context field.
thread_local LibXmlSession* currentSession = nullptr;

void silentGenericError(void*, const char*, ...) {}

void silentStructuredError(void*, xmlErrorPtr) {}

// Whatever libxml2 would still load by itself gets no content: no file, no network.
xmlParserInputPtr offlineEntityLoader(const char*, const char*, xmlParserCtxtPtr ctxt) {
    return xmlNewStringInputStream(ctxt, BAD_CAST "");
}

std::string_view view(const xmlChar* text) {
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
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
                list.add(reinterpret_cast<const char*>(attribute[1]), reinterpret_cast<const char*>(attribute[0]),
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

void LibXmlSession::installCallbacks(_xmlSAXHandler& sax) const {
    Mode mode = mode_;
    std::memset(&sax, 0, sizeof sax);
    xmlSAXVersion(&sax, 2);
    sax.getEntity = &Callbacks::getEntity;
    sax.getParameterEntity = &Callbacks::getParameterEntity;
    sax.resolveEntity = &Callbacks::resolveEntity;
    sax.serror = &Callbacks::structuredError;
    sax.warning = &silentGenericError;
    sax.error = &silentGenericError;
    sax.fatalError = &silentGenericError;
    if (mode != Mode::TREE) {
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
    if (mode == Mode::VALIDATING_EVENTS) {
        sax.comment = &Callbacks::validatedComment;
        sax.processingInstruction = &Callbacks::validatedInstruction;
    }
    if (mode == Mode::PROLOG) {
        sax.startDocument = &Callbacks::startDocument;
        sax.comment = &Callbacks::comment;
        sax.processingInstruction = &Callbacks::processingInstruction;
        sax.externalSubset = &Callbacks::externalSubset;
        sax.entityDecl = &Callbacks::entityDecl;
    }
}

LibXmlSession::RunningSession::RunningSession(LibXmlSession* session, bool reportsContextFreeErrors)
    : previous_(currentSession), reportsContextFreeErrors_(reportsContextFreeErrors) {
    currentSession = session;
    if (reportsContextFreeErrors_) {
        xmlSetStructuredErrorFunc(nullptr, &Callbacks::contextFreeError);
    }
}

LibXmlSession::RunningSession::~RunningSession() {
    if (reportsContextFreeErrors_) {
        xmlSetStructuredErrorFunc(nullptr, silentStructuredError);
    }
    currentSession = previous_;
}

}  // namespace quorvane::foundation::xml
