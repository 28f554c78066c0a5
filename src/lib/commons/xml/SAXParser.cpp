#include "lib/commons/xml/SAXParser.hpp"

#include "lib/commons/xml/LibXmlSession.hpp"

namespace halvenot::lib::commons::xml {

namespace {

/** A parse whose events, entity requests and errors go to one handler. */
class HandlerSession : public LibXmlSession {
public:
    HandlerSession(Mode mode, DefaultHandler& handler) : LibXmlSession(mode), handler_(handler) {}

protected:
    void startElement(std::string_view uri, std::string_view localName, std::string_view qName,
                      const Attributes& attributes) override {
        handler_.startElement(uri, localName, qName, attributes);
    }
    void endElement(std::string_view uri, std::string_view localName, std::string_view qName) override {
        handler_.endElement(uri, localName, qName);
    }
    void characters(std::string_view text) override { handler_.characters(text); }
    std::optional<InputSource> resolveEntity(const std::optional<std::string>& publicId,
                                             const std::optional<std::string>& systemId) override {
        return handler_.resolveEntity(publicId, systemId);
    }
    void warning(const SAXParseException& exception) override { handler_.warning(exception); }
    void error(const SAXParseException& exception) override { handler_.error(exception); }
    void fatalError(const SAXParseException& exception) override { handler_.fatalError(exception); }

private:
    DefaultHandler& handler_;
};

}  // namespace

void SAXParser::parse(const InputSource& input, DefaultHandler& handler) const {
    HandlerSession session(validating_ ? LibXmlSession::Mode::VALIDATING_EVENTS : LibXmlSession::Mode::EVENTS,
                           handler);
    session.run(input.getCharacterStream());
}

}  // namespace halvenot::lib::commons::xml
