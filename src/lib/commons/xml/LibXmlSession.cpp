#include "lib/commons/xml/LibXmlSession.hpp"

#include <climits>
#include <cstring>
#include <mutex>

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

namespace halvenot::lib::commons::xml {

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

std::string trimmedMessage(const char* message) {
    std::string text = message == nullptr ? "XML parser error" : message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

void buildQName(std::string& target, const xmlChar* prefix, const xmlChar* localName) {
    target.clear();
    if (prefix != nullptr) {
        target.append(view(prefix)).push_back(':');
    }
    target.append(view(localName));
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
        return session;
    }

    static void startElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount,
                             int defaultedCount, const xmlChar** attributes) {
        LibXmlSession* session = active(ctx);
        if (session == nullptr) {
            return;
        }
        if (session->mode_ != Mode::EVENTS) {
            xmlSAX2StartElementNs(ctx, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                                  defaultedCount, attributes);
        }
        try {
            buildQName(session->qName_, prefix, localName);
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
            session->startElement(view(uri), view(localName), session->qName_, list);
        } catch (...) {
            session->failWithCurrentException(static_cast<xmlParserCtxtPtr>(ctx));
        }
    }

    static void endElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
        LibXmlSession* session = active(ctx);
        if (session == nullptr) {
            return;
        }
        if (session->mode_ != Mode::EVENTS) {
            xmlSAX2EndElementNs(ctx, localName, prefix, uri);
        }
        try {
            buildQName(session->qName_, prefix, localName);
            session->endElement(view(uri), view(localName), session->qName_);
        } catch (...) {
            session->failWithCurrentException(static_cast<xmlParserCtxtPtr>(ctx));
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
        if (session->mode_ != Mode::EVENTS) {
            xmlSAX2Characters(ctx, text, length);
        }
        deliverCharacters(session, ctx, text, length);
    }

    static void cdataBlock(void* ctx, const xmlChar* text, int length) {
        LibXmlSession* session = active(ctx);
        if (session == nullptr) {
            return;
        }
        if (session->mode_ != Mode::EVENTS) {
            xmlSAX2CDataBlock(ctx, text, length);
        }
        deliverCharacters(session, ctx, text, length);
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
        xmlEntityPtr entity = xmlGetDocEntity(ctxt->myDoc, name);
        LibXmlSession* session = currentSession;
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

    static void structuredError(void*, xmlErrorPtr error) {
        LibXmlSession* session = currentSession;
        if (session == nullptr || session->failure_ || error == nullptr) {
            return;
        }
        SAXParseException exception(trimmedMessage(error->message), error->line, error->int2);
        auto* ctxt = static_cast<xmlParserCtxtPtr>(error->ctxt);
        // Namespace errors are fatal: a prefix bound to nothing leaves names without meaning.
        bool fatal = error->level == XML_ERR_FATAL ||
                     (error->level == XML_ERR_ERROR && error->domain == XML_FROM_NAMESPACE);
        if (fatal) {
            session->fail(ctxt, exception);
            return;
        }
        try {
            if (error->level == XML_ERR_WARNING) {
                session->warning(exception);
            } else {
                session->error(exception);
            }
        } catch (...) {
            session->failure_ = std::current_exception();
        }
    }
};

LibXmlSession::LibXmlSession(Mode mode) : mode_(mode) {}

LibXmlSession::~LibXmlSession() {
    if (substitutes_ != nullptr) {
        xmlFreeDoc(substitutes_);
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

void LibXmlSession::run(std::string_view text) {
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
    }
    if (mode_ == Mode::EVENTS) {
        // No tree is built: nothing may hang comments, instructions or references on one.
        sax.comment = nullptr;
        sax.processingInstruction = nullptr;
        sax.reference = nullptr;
    }

    CurrentSession current(this);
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
    xmlSwitchEncoding(ctxt_, XML_CHAR_ENCODING_UTF8);

    for (std::size_t offset = 0; offset < text.size() && !failure_; offset += CHUNK_SIZE) {
        std::size_t length = std::min(CHUNK_SIZE, text.size() - offset);
        xmlParseChunk(ctxt_, text.data() + offset, static_cast<int>(length), 0);
    }
    if (!failure_) {
        xmlParseChunk(ctxt_, nullptr, 0, 1);
    }
    if (!failure_ && !ctxt_->wellFormed) {
        failure_ = std::make_exception_ptr(SAXParseException("The document is not well-formed XML", 0, 0));
    }

    // Stand-in entities may own nodes of the document: they go first.
    if (substitutes_ != nullptr) {
        xmlFreeDoc(substitutes_);
        substitutes_ = nullptr;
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
            fail(ctxt, SAXParseException("External entity '" + std::string(view(systemId)) +
                                             "' is refused: the parser reads no file and no network address",
                                         ctxt->input != nullptr ? ctxt->input->line : 0,
                                         ctxt->input != nullptr ? ctxt->input->col : 0));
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
        fail(ctxt, SAXParseException("The document expands entities more than " + std::to_string(MAX_ENTITY_EXPANSIONS) +
                                         " times or to more than " + std::to_string(MAX_EXPANDED_CHARACTERS) +
                                         " characters",
                                     ctxt->input != nullptr ? ctxt->input->line : 0,
                                     ctxt->input != nullptr ? ctxt->input->col : 0));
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

void LibXmlSession::startElement(std::string_view, std::string_view, std::string_view, const Attributes&) {}

void LibXmlSession::endElement(std::string_view, std::string_view, std::string_view) {}

void LibXmlSession::characters(std::string_view) {}

void LibXmlSession::warning(const SAXParseException&) {}

void LibXmlSession::error(const SAXParseException&) {}

void LibXmlSession::fatalError(const SAXParseException&) {}

}  // namespace halvenot::lib::commons::xml
