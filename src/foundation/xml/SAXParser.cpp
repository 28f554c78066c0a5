#include "foundation/xml/SAXParser.hpp"

#include "foundation/xml/HandlerSession.hpp"

namespace quorvane::foundation::xml {

void SAXParser::parse(const InputSource& input, DefaultHandler& handler) const {
    HandlerSession session(validating_ ? LibXmlSession::Mode::VALIDATING_EVENTS : LibXmlSession::Mode::EVENTS,
                           handler);
    session.run(input);
}

}  // namespace quorvane::foundation::xml
