#include "foundation/xml/LibXmlProblem.hpp"

#include <map>
#include <string_view>
#include <vector>

#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace quorvane::foundation::xml {

namespace {

std::string_view view(const xmlChar* text) {
    return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

std::string trimmedMessage(const char* message) {
    std::string text = message == nullptr ? "XML parser error" : message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    // libxml2's advice names a parser option the user cannot set: the limit is the message.
    for (std::string_view advice : {", use XML_PARSE_HUGE option", " use XML_PARSE_HUGE option", ", try XML_PARSE_HUGE",
                                    " try XML_PARSE_HUGE"}) {
        if (std::size_t at = text.find(advice); at != std::string::npos) {
            text.erase(at, advice.size());
        }
    }
    return text;
}

/** The entities of one table and the names each one's replacement text refers to. */
class EntityReferences {
public:
    /** The entities of `table` (general or parameter ones), whose references start with `marker`. */
    EntityReferences(void* table, char marker) : marker_(marker) {
        if (table != nullptr) {
            xmlHashScan(static_cast<xmlHashTablePtr>(table), &EntityReferences::add, this);
        }
    }

    /** Whether an entity refers to itself, directly or through others. */
    bool holdCycle() {
        for (const auto& [name, references] : references_) {
            if (state_[name] == EState::UNSEEN && reachesOpen(name)) {
                return true;
            }
        }
        return false;
    }

private:
    enum class EState { UNSEEN, OPEN, DONE };

    static void add(void* payload, void* data, const xmlChar* name) {
        auto* self = static_cast<EntityReferences*>(data);
        auto* entity = static_cast<xmlEntityPtr>(payload);
        std::vector<std::string>& references = self->references_[std::string(view(name))];
        std::string_view content = view(entity->content);
        for (std::size_t at = content.find(self->marker_); at != std::string_view::npos;
             at = content.find(self->marker_, at + 1)) {
            std::size_t end = content.find(';', at + 1);
            if (end == std::string_view::npos) {
                break;
            }
            if (content[at + 1] != '#') {  // not a character reference
                references.emplace_back(content.substr(at + 1, end - at - 1));
            }
        }
    }

    /** Depth first from `name`; an entity met again while still open closes a cycle. */
    bool reachesOpen(const std::string& start) {
        // An explicit stack: a long chain of entities must not exhaust the call stack.
        std::vector<std::pair<std::string, std::size_t>> path{{start, 0}};
        state_[start] = EState::OPEN;
        while (!path.empty()) {
            auto& [name, next] = path.back();
            const std::vector<std::string>& references = references_[name];
            if (next == references.size()) {
                state_[name] = EState::DONE;
                path.pop_back();
                continue;
            }
            const std::string& reference = references[next++];
            if (references_.find(reference) == references_.end()) {
                continue;  // undeclared or predefined
            }
            EState& state = state_[reference];
            if (state == EState::OPEN) {
                return true;
            }
            if (state == EState::UNSEEN) {
                state = EState::OPEN;
                path.emplace_back(reference, 0);
            }
        }
        return false;
    }

    char marker_;
    std::map<std::string, std::vector<std::string>> references_;
    std::map<std::string, EState> state_;
};

bool declaresEntityCycle(xmlParserCtxtPtr ctxt) {
    if (ctxt == nullptr || ctxt->myDoc == nullptr) {
        return false;
    }
    for (xmlDtdPtr subset : {ctxt->myDoc->intSubset, ctxt->myDoc->extSubset}) {
        if (subset != nullptr &&
            (EntityReferences(subset->entities, '&').holdCycle() || EntityReferences(subset->pentities, '%').holdCycle())) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string LibXmlProblem::describe(const _xmlError* error, _xmlParserCtxt* ctxt, bool inputEnded) {
    if (error->domain == XML_FROM_PARSER && error->code == XML_ERR_DOCUMENT_EMPTY) {
        return "Start tag expected, '<' not found: the text is not an XML document";
    }
    if (error->domain == XML_FROM_PARSER && error->code == XML_ERR_DOCUMENT_END && inputEnded && ctxt != nullptr &&
        ctxt->instate != XML_PARSER_EPILOG && ctxt->instate != XML_PARSER_EOF) {
        if (ctxt->nameNr > 0 && ctxt->name != nullptr) {
            return "The document ends inside element '" + std::string(view(ctxt->name)) +
                   "': it is cut short or not closed";
        }
        return "The document has no root element";
    }
    if (error->domain == XML_FROM_PARSER && error->code == XML_ERR_ENTITY_LOOP && !declaresEntityCycle(ctxt)) {
        return EXPANSION_BEYOND_LIMIT;
    }
    return trimmedMessage(error->message);
}

}  // namespace quorvane::foundation::xml
