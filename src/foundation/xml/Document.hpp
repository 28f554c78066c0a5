#pragma once

#include <string>

struct _xmlDoc;

namespace quorvane::foundation::xml {

/** A parsed DOM document (libxml2's tree), owned by this object; movable, not copyable. */
class Document {
public:
    /** Takes ownership of the tree. */
    explicit Document(_xmlDoc* document) : document_(document) {}
    Document(Document&& other) noexcept : document_(other.document_) { other.document_ = nullptr; }
    Document& operator=(Document&& other) noexcept;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    /** The qualified name of the root element ("" when there is none). */
    std::string getDocumentElementName() const;

    _xmlDoc* get() const { return document_; }

private:
    _xmlDoc* document_;
};

}  // namespace quorvane::foundation::xml
