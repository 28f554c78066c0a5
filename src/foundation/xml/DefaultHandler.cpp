#include "foundation/xml/DefaultHandler.hpp"

namespace quorvane::foundation::xml {

DefaultHandler::~DefaultHandler() = default;

void DefaultHandler::startElement(std::string_view, std::string_view, std::string_view, const Attributes&) {}

void DefaultHandler::endElement(std::string_view, std::string_view, std::string_view) {}

void DefaultHandler::characters(std::string_view) {}

std::optional<InputSource> DefaultHandler::resolveEntity(const std::optional<std::string>&,
                                                         const std::optional<std::string>&) {
    return std::nullopt;
}

void DefaultHandler::warning(const SAXParseException&) {}

void DefaultHandler::error(const SAXParseException&) {}

void DefaultHandler::fatalError(const SAXParseException& exception) { throw exception; }

}  // namespace quorvane::foundation::xml
