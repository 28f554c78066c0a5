#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/xml/DefaultHandler.hpp"
#include "foundation/xml/LibXmlSession.hpp"

namespace quorvane::foundation::xml {

/**
 * A document with another document type declaration in place of its own, parsed
 * without copying the document: its prolog before its own declaration, its prolog
 * after it, the given declaration (taken literally) right before the root element,
 * then the root element and all that follows, fed to the parser one after the other.
 *
 * The document's own declaration is found by parsing the prolog, so look-alike text
 * in comments is left alone. The content reads as it did under that declaration: its
 * entities are those the document declared (and, where it names declarations that
 * are never read, any other name reads as nothing), not those of the given one.
 * Problems in the content are reported at their place in the document.
 */
class DocumentTypeReplacement {
public:
    /**
     * Reads the document's prolog (not its content); a prolog that is not well-formed,
     * or a document without a root element, is thrown as SAXParseException.
     */
    DocumentTypeReplacement(std::string_view xml, std::string_view doctype);

    /** Parses the document so, validating against the given declaration when asked; the first failure is thrown. */
    void parse(DefaultHandler& handler, bool validating) const;

    /** The text the parser reads, in pieces. */
    const std::array<std::string_view, 4>& pieces() const { return pieces_; }

    /**
     * The place in the document of a place (line, column) in the text the parser reads;
     * an unknown column (0) on the root element's first line is taken to follow the root's start.
     */
    std::pair<int, int> documentPosition(int line, int column) const;

private:
    class PrologScan;

    std::array<std::string_view, 4> pieces_;
    LibXmlSession::ContentEntities entities_;
    // Where the root element starts, in the text the parser reads and in the document.
    int readLine_ = 1;
    int readColumn_ = 1;
    int documentLine_ = 1;
    int documentColumn_ = 1;
};

}  // namespace quorvane::foundation::xml
