#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/xml/DefaultHandler.hpp"
#include "foundation/xml/LibXmlSession.hpp"

namespace quorvane::foundation::xml {

/** A parse whose events, entity requests and errors go to one handler. */
class HandlerSession : public LibXmlSession {
public:
    HandlerSession(Mode mode, DefaultHandler& handler) : LibXmlSession(mode), handler_(handler) {}

protected:
    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const Attributes& attributes) override;
    void endElement(std::string_view uri, std::string_view localName, std::string_view qName) override;
    void characters(std::string_view text) override;
    std::optional<InputSource> resolveEntity(const std::optional<std::string>& publicId,
                                             const std::optional<std::string>& systemId) override;
    void warning(const SAXParseException& exception) override;
    void error(const SAXParseException& exception) override;
    void fatalError(const SAXParseException& exception) override;

private:
    DefaultHandler& handler_;
};

}  // namespace quorvane::foundation::xml
