#include "foundation/xml/DocumentTypeReplacement.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/xml/HandlerSession.hpp"

namespace quorvane::foundation::xml {

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t skipSpaces(std::string_view text, std::size_t from) {
    while (from < text.size() && isXmlSpace(text[from])) {
        ++from;
    }
    return from;
}

/** Where a text ends: line breaks in it, and characters after the last one (columns count characters). */
struct TextEnd {
    int lineBreaks = 0;
    int lastLineCharacters = 0;

    /** The end of `text` read after this one. */
    TextEnd then(std::string_view text) const {
        TextEnd end = *this;
        std::size_t lastBreak = text.rfind('\n');
        end.lineBreaks += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        std::string_view lastLine = lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 1);
        int characters = static_cast<int>(std::count_if(lastLine.begin(), lastLine.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a UTF-8 continuation byte
        }));
        end.lastLineCharacters = lastBreak == std::string_view::npos ? end.lastLineCharacters + characters : characters;
        return end;
    }
};

/** A parse with the events and errors for a handler, and positions translated back into the document. */
class ReplacedSession : public HandlerSession {
public:
    ReplacedSession(Mode mode, DefaultHandler& handler, const DocumentTypeReplacement& replacement)
        : HandlerSession(mode, handler), replacement_(replacement) {}

protected:
    std::pair<int, int> reportedPosition(int line, int column) const override {
        return replacement_.documentPosition(line, column);
    }

private:
    const DocumentTypeReplacement& replacement_;
};

}  // namespace

/** Reads the prolog: where the document type declaration lies, where the root starts, which entities there are. */
class DocumentTypeReplacement::PrologScan : public LibXmlSession {
public:
    PrologScan() : LibXmlSession(Mode::PROLOG) {}

    std::size_t markupEnd = 0;  // end of the last markup before the declaration or the root
    std::optional<std::pair<std::size_t, std::size_t>> documentType;
    ContentEntities entities;

protected:
    void prologMarkupEnded(std::size_t end) override { markupEnd = end; }

    void documentTypeEnded(std::size_t end) override {
        documentType = {markupEnd, end};
        markupEnd = end;
    }

    void generalEntityDeclared(std::string_view name, bool, std::string_view replacementText) override {
        // An external entity reads as nothing, as it does for every reader of the tool.
        entities.declared.emplace_back(std::string(name), std::string(replacementText));
    }

    void rootElementReached() override { entities.undeclaredReadAsNothing = allowsUndeclaredEntities(); }

    std::optional<InputSource> resolveEntity(const std::optional<std::string>&,
                                             const std::optional<std::string>&) override {
        return InputSource::empty();
    }
};

DocumentTypeReplacement::DocumentTypeReplacement(std::string_view xml, std::string_view doctype) {
    PrologScan scan;
    scan.run(xml);
    // Between the pieces of a prolog there is only white space.
    std::size_t rootStart = skipSpaces(xml, scan.markupEnd);
    std::size_t ownStart = rootStart;
    std::size_t ownEnd = rootStart;
    if (scan.documentType) {
        ownStart = skipSpaces(xml, scan.documentType->first);
        ownEnd = scan.documentType->second;
    }
    bool located = rootStart < xml.size() && xml[rootStart] == '<' && ownStart <= ownEnd && ownEnd <= rootStart &&
                   (!scan.documentType || (xml.substr(ownStart).starts_with("<!DOCTYPE") && xml[ownEnd - 1] == '>'));
    if (!located) {
        throw quorvane::foundation::errors::IllegalStateException("The document type declaration and the root element could not be located");
    }
    pieces_ = {xml.substr(0, ownStart), xml.substr(ownEnd, rootStart - ownEnd), doctype, xml.substr(rootStart)};
    entities_ = std::move(scan.entities);

    TextEnd read = TextEnd().then(pieces_[0]).then(pieces_[1]).then(pieces_[2]);
    TextEnd document = TextEnd().then(xml.substr(0, rootStart));
    readLine_ = 1 + read.lineBreaks;
    readColumn_ = 1 + read.lastLineCharacters;
    documentLine_ = 1 + document.lineBreaks;
    documentColumn_ = 1 + document.lastLineCharacters;
}

void DocumentTypeReplacement::parse(DefaultHandler& handler, bool validating) const {
    ReplacedSession session(validating ? LibXmlSession::Mode::VALIDATING_EVENTS : LibXmlSession::Mode::EVENTS,
                            handler, *this);
    session.setContentEntities(entities_);
    session.run(pieces_);
}

std::pair<int, int> DocumentTypeReplacement::documentPosition(int line, int column) const {
    if (line > readLine_) {
        return {line - readLine_ + documentLine_, column};
    }
    if (line == readLine_ && column <= 0) {
        return {documentLine_, column};
    }
    if (line == readLine_ && column >= readColumn_) {
        return {documentLine_, column - readColumn_ + documentColumn_};
    }
    return {line, column};  // in the prolog or in the given declaration
}

}  // namespace quorvane::foundation::xml
