/*
 * Runs each parse in a session of its own, so the parser carries nothing but the validating flag
 * between calls.
 */
#include "lib/commons/xml/SAXParser.hpp"

#include "lib/commons/xml/HandlerSession.hpp"

namespace halvenot::lib::commons::xml {

void SAXParser::parse(const InputSource& input, DefaultHandler& handler) const {
    HandlerSession session(validating_ ? LibXmlSession::Mode::VALIDATING_EVENTS : LibXmlSession::Mode::EVENTS,
                           handler);
    session.run(input.getCharacterStream());
}

}  // namespace halvenot::lib::commons::xml
