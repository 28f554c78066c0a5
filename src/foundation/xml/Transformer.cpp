#include "foundation/xml/Transformer.hpp"

#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/xml/XmlExceptions.hpp"

namespace quorvane::foundation::xml {

namespace {

int appendToString(void* context, const char* buffer, int length) {
    try {
        static_cast<std::string*>(context)->append(buffer, static_cast<std::size_t>(length));
        return length;
    } catch (...) {
        return -1;
    }
}

/** Appends one top-level node; written through a callback, so no size limit of libxml2's buffers applies. */
void appendNode(std::string& target, xmlDocPtr document, xmlNodePtr node) {
    xmlOutputBufferPtr output = xmlOutputBufferCreateIO(&appendToString, nullptr, &target, nullptr);
    if (output == nullptr) {
        throw TransformerException("The document could not be written: no output buffer");
    }
    xmlNodeDumpOutput(output, document, node, 0, 0, "UTF-8");
    if (xmlOutputBufferClose(output) < 0) {
        throw TransformerException("The document could not be written");
    }
}

}  // namespace

void Transformer::setOutputProperty(std::string_view name, std::string value) {
    if (name != DOCTYPE_SYSTEM) {
        throw quorvane::foundation::errors::IllegalArgumentException("Unsupported output property: " + std::string(name));
    }
    doctypeSystem_ = std::move(value);
}

std::string Transformer::transform(const Document& document) const {
    if (!doctypeSystem_) {
        return write(document, std::nullopt);
    }
    char quote = doctypeSystem_->find('"') == std::string::npos ? '"' : '\'';
    std::string doctype = "<!DOCTYPE " + document.getDocumentElementName() + " SYSTEM " + quote + *doctypeSystem_ + quote + ">";
    return write(document, std::string_view(doctype));
}

std::string Transformer::writeWithDoctype(const Document& document, std::string_view doctype) {
    return write(document, doctype);
}

std::string Transformer::write(const Document& document, const std::optional<std::string_view>& doctype) {
    xmlDocPtr doc = document.get();
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (doc == nullptr) {
        return text;
    }
    // The prolog is written node by node, so a replacement declaration lands exactly
    // before the root element whatever comments or instructions come first.
    for (xmlNodePtr node = doc->children; node != nullptr; node = node->next) {
        if (node->type == XML_DTD_NODE && doctype) {
            continue;
        }
        if (node->type == XML_ELEMENT_NODE && doctype) {
            text.append(*doctype).push_back('\n');
        }
        appendNode(text, doc, node);
        text.push_back('\n');
    }
    return text;
}

}  // namespace quorvane::foundation::xml
