#include "foundation/xml/HandlerSession.hpp"

namespace quorvane::foundation::xml {

void HandlerSession::startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                                  const Attributes& attributes) {
    handler_.startElement(uri, localName, qName, attributes);
}

void HandlerSession::endElement(std::string_view uri, std::string_view localName, std::string_view qName) {
    handler_.endElement(uri, localName, qName);
}

void HandlerSession::characters(std::string_view text) { handler_.characters(text); }

std::optional<InputSource> HandlerSession::resolveEntity(const std::optional<std::string>& publicId,
                                                         const std::optional<std::string>& systemId) {
    return handler_.resolveEntity(publicId, systemId);
}

void HandlerSession::warning(const SAXParseException& exception) { handler_.warning(exception); }

void HandlerSession::error(const SAXParseException& exception) { handler_.error(exception); }

void HandlerSession::fatalError(const SAXParseException& exception) { handler_.fatalError(exception); }

}  // namespace quorvane::foundation::xml
