/*
 * Parses an input into a DOM tree, using a fresh session for each call.
 */
#include "lib/commons/xml/DocumentBuilder.hpp"

#include "lib/commons/xml/LibXmlSession.hpp"

namespace halvenot::lib::commons::xml {

namespace {

class TreeSession : public LibXmlSession {
public:
    TreeSession() : LibXmlSession(Mode::TREE) {}

protected:
    std::optional<InputSource> resolveEntity(const std::optional<std::string>&,
                                             const std::optional<std::string>&) override {
        return InputSource::empty();
    }
};

}  // namespace

Document DocumentBuilder::parse(const InputSource& input) const {
    TreeSession session;
    session.run(input.getCharacterStream());
    // Must follow run: the session gives up the tree, and the Document then frees it. If run
    // throws, no Document is made.
    return Document(session.releaseDocument());
}

}  // namespace halvenot::lib::commons::xml
