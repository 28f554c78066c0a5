#include "foundation/xml/Document.hpp"

#include <utility>

#include <libxml/tree.h>

namespace quorvane::foundation::xml {

Document& Document::operator=(Document&& other) noexcept {
    std::swap(document_, other.document_);
    return *this;
}

Document::~Document() {
    if (document_ != nullptr) {
        xmlFreeDoc(document_);
    }
}

std::string Document::getDocumentElementName() const {
    xmlNodePtr root = document_ == nullptr ? nullptr : xmlDocGetRootElement(document_);
    if (root == nullptr) {
        return "";
    }
    std::string name;
    if (root->ns != nullptr && root->ns->prefix != nullptr) {
        name.append(reinterpret_cast<const char*>(root->ns->prefix)).push_back(':');
    }
    return name.append(reinterpret_cast<const char*>(root->name));
}

}  // namespace quorvane::foundation::xml
