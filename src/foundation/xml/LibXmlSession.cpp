#include "foundation/xml/LibXmlSession.hpp"

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include "foundation/xml/DoctypeHoldBack.hpp"
#include "foundation/xml/ParserChunks.hpp"

namespace quorvane::foundation::xml {

namespace {

std::string_view view(const xmlChar* text) {
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

std::optional<std::string> optionalText(const xmlChar* text) {
    return text == nullptr ? std::nullopt : std::optional<std::string>(reinterpret_cast<const char*>(text));
}

}  // namespace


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
    installCallbacks(sax);

    RunningSession running(this, mode_ == Mode::VALIDATING_EVENTS);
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
    auto parseChunk = [this](std::string_view chunk) {
        if (failure_ || stopped_) {
            throw InputNoLongerRead();
        }
        xmlParseChunk(ctxt_, chunk.data(), static_cast<int>(chunk.size()), 0);
    };
    try {
        DoctypeHoldBack start;
        ParserChunks chunks(CHUNK_SIZE);
        pieces([&](std::string_view text) { chunks.take(start.take(text), parseChunk); });
        chunks.take(start.rest(), parseChunk);
        chunks.finish(parseChunk);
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
    RunningSession none(nullptr, false);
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
