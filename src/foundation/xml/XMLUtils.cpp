#include "foundation/xml/XMLUtils.hpp"

#include <memory>
#include <optional>

#include "foundation/errors/Exceptions.hpp"
#include "foundation/logging/NamedLogger.hpp"
#include "foundation/xml/DocumentTypeReplacement.hpp"
#include "foundation/xml/LibXmlSession.hpp"

namespace quorvane::foundation::xml {

namespace {

constexpr auto& logger = quorvane::foundation::logging::namedLogger<"halvenot.lib.commons.xml.XMLUtils">;

}  // namespace

/** Keeps the first error or fatal error of a validation; warnings are logged. */
class XMLUtils::XMLErrorHandler : public DefaultHandler {
public:
    void error(const SAXParseException& exception) override { remember(exception); }
    void fatalError(const SAXParseException& exception) override { remember(exception); }
    void warning(const SAXParseException& exception) override {
        logger().info("XMLErrorHandler received a warning: {}", exception.getMessage().value_or(""));
    }

    bool hasError() const { return exception_.has_value(); }

private:
    void remember(const SAXParseException& exception) {
        if (!exception_) {
            exception_ = exception;
        }
    }

    std::optional<SAXParseException> exception_;
};

SAXParser XMLUtils::createSAXParser(bool validating) {
    LibXmlSession::ensureInitialised();
    return SAXParser(validating);
}

SAXParser XMLUtils::createSchemaUnawareSAXParser() {
    try {
        return createSAXParser(false);
    } catch (const ParserConfigurationException& e) {
        throw quorvane::foundation::errors::IllegalStateException("No SAX parser found", e);
    }
}

DocumentBuilderFactory XMLUtils::createNamespaceAwareDocumentBuilderFactory() {
    LibXmlSession::ensureInitialised();
    return DocumentBuilderFactory();
}

DocumentBuilder XMLUtils::createSchemaUnawareParser() {
    try {
        return createNamespaceAwareDocumentBuilderFactory().newDocumentBuilder();
    } catch (const ParserConfigurationException& e) {
        throw quorvane::foundation::errors::IllegalStateException("No document builder found", e);
    }
}

InputSource XMLUtils::toInputSource(std::string_view text) { return InputSource::ofView(text); }

Document XMLUtils::parse(const InputSource& input) { return createSchemaUnawareParser().parse(input); }

void XMLUtils::parseSAX(std::string_view text, DefaultHandler& handler) { parseSAX(toInputSource(text), handler); }

void XMLUtils::parseSAX(const InputSource& input, DefaultHandler& handler) {
    createSchemaUnawareSAXParser().parse(input, handler);
}

std::string XMLUtils::transformDocumentToString(const Document& document, const Transformer& transformer) {
    return transformer.transform(document);
}

std::string XMLUtils::addInternalDtd(std::string_view xml, std::string_view dtd) {
    return Transformer::writeWithDoctype(parse(toInputSource(xml)), dtd);
}

bool XMLUtils::validateAgainstDTD(std::string_view xml, std::string_view dtd) {
    // Streamed: the document is neither copied nor held as a tree, whatever its size.
    DocumentTypeReplacement replaced(xml, dtd);
    XMLErrorHandler handler;
    replaced.parse(handler, true);
    return !handler.hasError();
}

}  // namespace quorvane::foundation::xml
