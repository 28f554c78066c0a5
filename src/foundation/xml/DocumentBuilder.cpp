#include "foundation/xml/DocumentBuilder.hpp"

#include "foundation/xml/LibXmlSession.hpp"

namespace quorvane::foundation::xml {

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
    session.run(input);
    return Document(session.releaseDocument());
}

}  // namespace quorvane::foundation::xml
